/*
 * Plays the steps of a script one after another against a running game session. Run passes each
 * step to Do, which checks whether it may happen now and carries it out, mostly by feeding input
 * and then calling Frames. Frames is where the host runs game frames and the fake clock moves
 * along with them. It also returns true when the window closed or the game quit midway, so methods
 * that send more input afterwards must look at closed_ and quitRequested first. Taps and drags are
 * checked against the live scene before a pointer goes down, so a refused step leaves no press
 * behind.
 */
#include "app/driver/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "app/GameSession.h"
#include "app/Suspension.h"
#include "app/driver/GameDump.h"
#include "app/driver/TapTarget.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/input/PointerRaycast.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/services/Clock.h"
#include "engine/services/Http.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/field/Cell.h"
#include "game/field/FieldData.h"
#include "platform/art/ArtLibrary.h"
#ifndef __EMSCRIPTEN__
#include "platform/render/Screenshot.h"
#endif

namespace app {

namespace {

// Press, move and release must carry the same pointer id to count as one gesture.
constexpr int kDriverPointer = 0;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string CellName(int x, int y) {
  std::string name = "(";
  name.append(std::to_string(x)).append(", ").append(std::to_string(y)).push_back(')');
  return name;
}

// Walks up the parents from inner. An object counts as within itself, and a null inner is within
// nothing.
bool IsWithin(const engine::GameObject* inner, const engine::GameObject* outer) {
  for (const engine::GameObject* o = inner; o != nullptr; o = o->parent()) {
    if (o == outer) {
      return true;
    }
  }
  return false;
}

// The steps that aim at something on the screen, and so the only ones Run may skip when they are
// refused.
bool IsPointerStep(const ScriptStep::Action& action) {
  return std::holds_alternative<ScriptStep::Tap>(action) ||
         std::holds_alternative<ScriptStep::TapCell>(action) ||
         std::holds_alternative<ScriptStep::Drag>(action);
}

// The press lands on the object when what catches it is the object, a part of it, or the
// control the object is a part of.
bool Related(const engine::GameObject* hit, const engine::GameObject* target) {
  // Tapping a label inside a button is fine although the button catches the press, and so is the
  // reverse; a panel lying over both is neither ancestor nor descendant and fails.
  return hit != nullptr && (IsWithin(hit, target) || IsWithin(target, hit));
}

}  // namespace

// The default for a front end without keys: it refuses, and the runner puts the key's name before
// the reason.
bool FrameHost::DeliverKey(const ScriptStep::Key& /*key*/, bool /*down*/, std::string& reason) {
  reason = "this front end takes no keys";
  return false;
}

bool FrameHost::DeliverPad(const ScriptStep::Pad& /*pad*/, bool /*down*/, std::string& reason) {
  reason = "this front end takes no game controller";
  return false;
}

// Keeps only the addresses, so the session, clock, host and output stream must outlive the runner.
ScriptRunner::ScriptRunner(GameSession& session, engine::FakeClock& clock, FrameHost& host,
                           std::FILE* out)
    : session_(&session), clock_(&clock), host_(&host), out_(out) {}

ScriptRunner::~ScriptRunner() = default;

// Returns true when the steps ran through or the window was closed, and false with error filled at
// the first step that stops the script.
bool ScriptRunner::Run(const std::vector<ScriptStep>& steps, AppError& error) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const ScriptStep& step = steps[i];
    std::string reason;
    bool logged = false;
    // Cleared for each step, because it tells a failure while frames ran from a step refused
    // beforehand.
    framesFailed_ = false;
    const bool done = Do(step.action, reason, logged);
    // Comes before the step's own result: a scene that failed to build is the real cause, and its
    // error is passed on whole.
    if (session_->failure()) {
      error = *session_->failure();
      return false;
    }
    // A tap on a covered button can be logged and passed over, but a failure inside Frames still
    // ends the script, as does a refused key.
    if (!done && skipRefused_ && !framesFailed_ && IsPointerStep(step.action)) {
      engine::Log::Error("script: step " + std::to_string(step.number) + " skipped: " + reason);
    } else if (!done) {
      // The logged flag tells the caller that the reason has already been written to the log.
      error = {"script: step " + std::to_string(step.number) + ": " + reason, logged};
      return false;
    }
    // Must be tested before quitRequested. LiveFrames quits the app as it reports the stop, and
    // the check below would turn that into an error whenever steps remain.
    if (closed_) {
      // The player closed the window: the game has quit and the rest of the script is dropped.
      quit_ = true;
      return true;
    }
    if (session_->app().quitRequested()) {
      quit_ = true;
      // Quitting on the last step is a normal end, which covers the quit step, since ParseScript
      // lets nothing follow it.
      if (i + 1 < steps.size()) {
        error = {"script: step " + std::to_string(step.number) +
                     ": the game quit here, so the steps after it cannot run",
                 false};
        return false;
      }
    }
  }
  return true;
}

// Tries the kinds in turn, and what is left at the end is taken to be Quit. A new kind of step
// therefore needs its own branch above that point, or it would end the game.
bool ScriptRunner::Do(const ScriptStep::Action& action, std::string& reason, bool& logged) {
  engine::App& app = session_->app();
  if (const auto* frames = std::get_if<ScriptStep::Frames>(&action)) {
    return Frames(frames->count, reason);
  }
  if (const auto* wait = std::get_if<ScriptStep::Wait>(&action)) {
    // Enough whole frames to cover the time; the tolerance keeps 0.5 s at 30 frames.
    const int count = static_cast<int>(std::ceil(wait->seconds / kStep - 1e-6));
    return Frames(count, reason);
  }
  const bool playerStep = IsPointerStep(action) ||
                          std::holds_alternative<ScriptStep::Back>(action) ||
                          std::holds_alternative<ScriptStep::Key>(action) ||
                          std::holds_alternative<ScriptStep::Pad>(action);
  // Frames and Wait are dealt with above this check because time may pass during a pause. Focus,
  // pause, clock, advert, dump, screenshot and quit steps are let through too.
  if (playerStep && app.paused()) {
    reason = "the game is paused: nothing the player does reaches it until a {\"pause\": false}";
    return false;
  }
  if (const auto* tap = std::get_if<ScriptStep::Tap>(&action)) {
    return Tap(tap->target, reason);
  }
  if (const auto* cell = std::get_if<ScriptStep::TapCell>(&action)) {
    return TapCell(cell->x, cell->y, reason);
  }
  if (const auto* drag = std::get_if<ScriptStep::Drag>(&action)) {
    return Drag(*drag, reason);
  }
  if (const auto* key = std::get_if<ScriptStep::Key>(&action)) {
    return Key(*key, reason);
  }
  if (const auto* pad = std::get_if<ScriptStep::Pad>(&action)) {
    return Pad(*pad, reason);
  }
  if (std::holds_alternative<ScriptStep::Back>(action)) {
    session_->input().PressBack();
    // The press is only queued input until a frame runs, so one frame belongs to the step.
    return Frames(1, reason);
  }
  if (const auto* focus = std::get_if<ScriptStep::Focus>(&action)) {
    DeliverFocus(app, focus->hasFocus);
    return true;
  }
  if (const auto* pause = std::get_if<ScriptStep::Pause>(&action)) {
    // As a platform suspends and resumes the game: with the focus.
    if (pause->paused) {
      SuspendGame(app);
    } else {
      ResumeGame(app);
    }
    return true;
  }
  if (const auto* advance = std::get_if<ScriptStep::AdvanceClock>(&action)) {
    // Asked before the clock moves, so a refused step leaves the time unchanged. Unlike Wait, this
    // step runs no frames.
    if (!engine::CanAdvanceClock(clock_->Now(), std::chrono::duration<double>(advance->seconds))) {
      reason = "advanceClock: the clock would pass 2262-04-10, the last moment the game can store";
      return false;
    }
    clock_->Advance(std::chrono::duration<double>(advance->seconds));
    return true;
  }
  if (const auto* ads = std::get_if<ScriptStep::Ads>(&action)) {
    // An empty optional means the script did not name that kind, so its earlier setting stays.
    // ApplyAds follows once both are in place.
    if (ads->interstitial) {
      session_->ads().interstitial = *ads->interstitial;
    }
    if (ads->rewarded) {
      session_->ads().rewarded = *ads->rewarded;
    }
    session_->ApplyAds();
    return true;
  }
  if (const auto* dump = std::get_if<ScriptStep::Dump>(&action)) {
    const std::string line = DumpGame(dump->tag, app, session_->ads());
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
    // Flushed line by line, so a program reading the output has the dump at once, even if this
    // process is killed later.
    std::fflush(out_);
    return true;
  }
  if (const auto* shot = std::get_if<ScriptStep::Screenshot>(&action)) {
    return Screenshot(shot->file, reason, logged);
  }
  // Quit: progress is stored by the game's own quit handlers, then flushed.
  app.Quit();
  app.FlushStore();
  quit_ = true;
  return true;
}

// Runs count frames, or moves only the clock while the game is paused. False means the clock limit
// or a scene failure was hit, and framesFailed_ is then set so that Run does not skip the step. A
// count of 0 does nothing and succeeds.
bool ScriptRunner::Frames(int count, std::string& reason) {
  if (session_->app().paused()) {
    // A suspended game runs no frames on any platform: its time passes on the clock alone.
    const std::chrono::duration<double> passed(static_cast<double>(count) * kStep);
    // The whole span is tested at once, so a paused wait either passes completely or not at all.
    if (!engine::CanAdvanceClock(clock_->Now(), passed)) {
      reason = "the clock would pass 2262-04-10, the last moment the game can store";
      framesFailed_ = true;
      return false;
    }
    clock_->Advance(passed);
    return true;
  }
  for (int i = 0; i < count; ++i) {
    // Done before every frame, so that an answer to a request made in one frame is there for the
    // next.
    SettleWebRequests();
    // The clock moves after the frame, so a frame sees the time at its start, and the frame that
    // reports a closed window adds none.
    if (!host_->RunFrame()) {
      closed_ = true;
      return true;
    }
    if (!engine::CanAdvanceClock(clock_->Now(), std::chrono::duration<double>(kStep))) {
      reason = "the clock would pass 2262-04-10, the last moment the game can store";
      framesFailed_ = true;
      return false;
    }
    clock_->Advance(std::chrono::duration<double>(kStep));
    if (session_->failure()) {
      // Gives callers a reason of their own; Run replaces it with the session's complete error.
      reason = session_->failure()->line;
      framesFailed_ = true;
      return false;
    }
    if (session_->app().quitRequested()) {
      // Nothing runs after the game has quit; the caller decides whether that was expected.
      return true;
    }
  }
  return true;
}

void ScriptRunner::SettleWebRequests() {
  // Game time runs much faster than real time here, so an answer from even a local server would
  // land after a number of frames that depends on the machine's load. Waiting for it between
  // frames (the transfers keep their own time limits; this bound only guards the driver) makes a
  // script's frames mean the same on every run.
#ifdef __EMSCRIPTEN__
  // Not in the browser: its answers reach the page only once the hook's script has returned, so
  // waiting here would only hold the page still for the whole bound. A page script sees an answer
  // in a later run, after the page's own frames.
  return;
#else
  engine::Http& http = session_->app().http();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Costs nothing when no transfer is under way. Poll has to be called here because no frame runs
  // during the wait, and the short sleep keeps the loop from spinning.
  while (http.Busy() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    http.Poll();
  }
#endif
}

// The edges count as on the screen, so a point exactly at the width or height passes.
bool ScriptRunner::OnScreen(engine::Vector2 p) const {
  const engine::Screen& screen = session_->screen();
  return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(screen.width()) &&
         p.y <= static_cast<float>(screen.height());
}

// Down and up get a frame each, so the game sees the pointer held before it is let go. If the
// first frame ends the game, no release is sent and the step still counts as done.
bool ScriptRunner::Press(engine::Vector2 at, std::string& reason) {
  session_->input().PointerDown(kDriverPointer, at);
  if (!Frames(1, reason)) {
    return false;
  }
  if (closed_ || session_->app().quitRequested()) {
    return true;
  }
  session_->input().PointerUp(kDriverPointer, at);
  return Frames(1, reason);
}

// Follows the pattern of Press: down, a frame, up, a frame. The host's refusal is wrapped with the
// key as the script wrote it, such as "Shift+Tab".
bool ScriptRunner::Key(const ScriptStep::Key& key, std::string& reason) {
  const std::string shown = (key.shift ? "Shift+" : "") + key.name;
  if (!host_->DeliverKey(key, true, reason)) {
    reason = "key " + Quoted(shown) + ": " + reason;
    return false;
  }
  if (!Frames(1, reason)) {
    return false;
  }
  if (closed_ || session_->app().quitRequested()) {
    return true;
  }
  if (!host_->DeliverKey(key, false, reason)) {
    reason = "key " + Quoted(shown) + ": " + reason;
    return false;
  }
  return Frames(1, reason);
}

// The same sequence as Key. For a stick push the second delivery is the stick being let go.
bool ScriptRunner::Pad(const ScriptStep::Pad& pad, std::string& reason) {
  if (!host_->DeliverPad(pad, true, reason)) {
    reason = "pad " + Quoted(pad.name) + ": " + reason;
    return false;
  }
  if (!Frames(1, reason)) {
    return false;
  }
  if (closed_ || session_->app().quitRequested()) {
    return true;
  }
  if (!host_->DeliverPad(pad, false, reason)) {
    reason = "pad " + Quoted(pad.name) + ": " + reason;
    return false;
  }
  return Frames(1, reason);
}

// Finds the object, takes the centre of its area as the point, and casts the ray a real press
// would meet there. Only when the object or a relative of it catches that ray is the press sent,
// so a script cannot reach what a player could not.
bool ScriptRunner::Tap(const std::string& target, std::string& reason) {
  engine::Scene* scene = session_->app().scenes().active();
  if (scene == nullptr) {
    reason = "tap " + Quoted(target) + ": no scene is running";
    return false;
  }
  engine::GameObject* object = FindTapTarget(*scene, target, reason);
  if (object == nullptr) {
    reason = "tap: " + reason;
    return false;
  }
  engine::Vector2 point{};
  const engine::GameObject* hit = nullptr;
  if (const auto* rect = object->GetComponent<engine::RectTransform>()) {
    const engine::Rect area = rect->WorldRect();
    if (area.width <= 0.0f || area.height <= 0.0f) {
      reason = "tap: " + Quoted(target) + " has no area on the screen";
      return false;
    }
    point = area.Center();
    // The centre of the rectangle serves directly as the screen point, with no camera involved.
    hit = engine::RaycastUi(*scene, point);
  } else if (const auto* collider = object->GetComponent<engine::BoxCollider>()) {
    const engine::Camera* camera = engine::Camera::Main(*scene);
    if (camera == nullptr) {
      reason = "tap: " + Quoted(target) + " is in the world and the scene has no camera";
      return false;
    }
    const engine::Rect box = collider->bounds();
    const engine::Vector2 centre = box.Center();
    point = camera->WorldToScreenPoint({centre.x, centre.y, 0.0f}, session_->screen());
    // The UI lies over the world, so it is asked first, with the screen point. The world is asked
    // only if no UI catches it, and with the collider's own world centre.
    hit = engine::RaycastUi(*scene, point);
    if (hit == nullptr) {
      hit = engine::RaycastWorld(*scene, centre);
    }
  } else {
    reason = "tap: " + Quoted(target) + " is neither a UI object nor a touchable world object";
    return false;
  }
  // Comes before the look at hit, so an object off the screen is reported as such and not as one
  // that takes no presses.
  if (!OnScreen(point)) {
    reason = "tap: " + Quoted(target) + " is outside the screen";
    return false;
  }
  if (hit == nullptr) {
    reason = "tap: " + Quoted(target) + " does not take presses";
    return false;
  }
  if (!Related(hit, object)) {
    reason = "tap: " + Quoted(target) + " is covered by " + Quoted(hit->name());
    return false;
  }
  return Press(point, reason);
}

// Turns a field cell into a screen point, and sets out only on success. With mustExist false the
// coordinates may lie off the field, which Drag needs for its release beside it.
bool ScriptRunner::CellPoint(int x, int y, bool mustExist, engine::Vector2& out,
                             std::string& reason) {
  engine::Scene* scene = session_->app().scenes().active();
  // Each lookup yields null when the one before it did, so a single test below covers a missing
  // scene, manager, field or camera.
  engine::Container* container = scene != nullptr ? &scene->container() : nullptr;
  game::GameManager* manager =
      container != nullptr ? container->Resolve<game::GameManager>() : nullptr;
  game::FieldData* field = container != nullptr ? container->Resolve<game::FieldData>() : nullptr;
  const engine::Camera* camera = scene != nullptr ? engine::Camera::Main(*scene) : nullptr;
  if (manager == nullptr || field == nullptr || camera == nullptr) {
    reason = "the field is not on the screen (the game scene is not running)";
    return false;
  }
  if (mustExist && field->GetCell(x, y) == nullptr) {
    reason = "the field has no cell " + CellName(x, y);
    return false;
  }
  out = camera->WorldToScreenPoint(manager->CellWorldPosition({x, y, 0}), session_->screen());
  return true;
}

bool ScriptRunner::TapCell(int x, int y, std::string& reason) {
  engine::Vector2 point{};
  if (!CellPoint(x, y, true, point, reason)) {
    reason = "tapCell: " + reason;
    return false;
  }
  // No null checks are needed from here on: CellPoint has just found the scene, field, manager and
  // cell, and no frame has run since.
  engine::Scene& scene = *session_->app().scenes().active();
  const game::Cell* cell = scene.container().Resolve<game::FieldData>()->GetCell(x, y);
  const game::GameManager* manager = scene.container().Resolve<game::GameManager>();
  // The manager's buyCell can be tapped without an element on it, as long as payCellInstance is
  // there.
  const bool payCell = manager->buyCell == cell && manager->payCellInstance != nullptr;
  if (cell->element == nullptr && !payCell) {
    reason = "tapCell: nothing stands on cell " + CellName(x, y);
    return false;
  }
  if (!OnScreen(point)) {
    reason = "tapCell: cell " + CellName(x, y) + " is outside the screen";
    return false;
  }
  return Press(point, reason);
}

// Makes all its checks first, then presses, moves in kDragFrames equal parts and releases, one
// frame after each. With outside set, a drag from (2, 3) ends where cell (-1, 3) would be.
bool ScriptRunner::Drag(const ScriptStep::Drag& drag, std::string& reason) {
  engine::Vector2 from{};
  engine::Vector2 to{};
  if (!CellPoint(drag.fromX, drag.fromY, true, from, reason)) {
    reason = "drag: " + reason;
    return false;
  }
  const game::Cell* start =
      session_->app().scenes().active()->container().Resolve<game::FieldData>()->GetCell(
          drag.fromX, drag.fromY);
  if (start->element == nullptr) {
    reason = "drag: no element stands on cell " + CellName(drag.fromX, drag.fromY);
    return false;
  }
  // Beside the field: where a column left of the first one would be, on the same row.
  const bool toOk = drag.outside ? CellPoint(-1, drag.fromY, false, to, reason)
                                 : CellPoint(drag.toX, drag.toY, true, to, reason);
  if (!toOk) {
    reason = "drag: " + reason;
    return false;
  }
  // Only the start has to be on the screen; the release point may lie beyond its edge, as it can
  // for a drag to the outside.
  if (!OnScreen(from)) {
    reason = "drag: cell " + CellName(drag.fromX, drag.fromY) + " is outside the screen";
    return false;
  }
  engine::Input& input = session_->input();
  input.PointerDown(kDriverPointer, from);
  if (!Frames(1, reason)) {
    return false;
  }
  for (int i = 1; i <= kDragFrames; ++i) {
    if (closed_ || session_->app().quitRequested()) {
      return true;
    }
    // Runs from 1/kDragFrames up to 1, so the last move reaches the target before the release.
    // Between x 100 and 300, a t of 0.5 gives 200.
    const float t = static_cast<float>(i) / static_cast<float>(kDragFrames);
    input.PointerMove(kDriverPointer, from + (to - from) * t);
    if (!Frames(1, reason)) {
      return false;
    }
  }
  // Repeated after the loop because the frame of the last move can also end the game.
  if (closed_ || session_->app().quitRequested()) {
    return true;
  }
  input.PointerUp(kDriverPointer, to);
  return Frames(1, reason);
}

// Saves the active scene as it stands, running no frame, so input or changes that need one must
// have had it in an earlier step.
bool ScriptRunner::Screenshot(const std::string& file, std::string& reason, bool& logged) {
  engine::Scene* scene = session_->app().scenes().active();
  if (scene == nullptr) {
    reason = "screenshot: no scene is running";
    return false;
  }
#ifdef __EMSCRIPTEN__
  // The page has no software renderer: its pictures are the browser's own (a test takes them).
  (void)file;
  (void)logged;
  reason = "screenshot: the browser edition takes no screenshots from a script";
  return false;
#else
  // Made on the first screenshot and kept for later ones, so a script without screenshots never
  // builds it.
  if (!screenshotter_) {
    screenshotter_ =
        std::make_unique<platform::Screenshotter>(session_->artLibrary(), session_->fonts());
  }
  // The screenshotter logs its own reason.
  logged = true;
  // The logged flag is set before Save and stays set on success too, which is harmless because Run
  // reads it only for a failed step.
  return screenshotter_->Save(*scene, engine::Camera::Main(*scene), session_->screen(), file,
                              reason);
#endif
}

}  // namespace app
