#include "app/web/browser/WebGame.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/Suspension.h"
#include "app/driver/Script.h"
#include "app/driver/ScriptRunner.h"
#include "app/driver/TapTarget.h"
#include "engine/core/App.h"
#include "engine/core/FramePacing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/services/Clock.h"
#include "engine/services/ProgressTransfer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "platform/web/WebStore.h"
#include "platform/web/browser/WebAudioDevice.h"
#include "platform/web/browser/WebHaptics.h"
#include "platform/web/browser/WebHttp.h"
#include "platform/web/browser/WebRenderer.h"
#include "platform/web/browser/WebUrlOpener.h"

namespace app {

// clang-format off
EM_JS(void, mergegame_page_first_frame, (), {
  if (Module.mergegameFirstFrame) Module.mergegameFirstFrame();
});
EM_JS(void, mergegame_page_stopped, (const char* line), {
  if (Module.mergegameStopped) Module.mergegameStopped(UTF8ToString(line));
});
EM_JS(void, mergegame_page_stats, (double median, double p99, int frames), {
  if (Module.mergegameShowStats) Module.mergegameShowStats(median, p99, frames);
});
EM_JS(int, mergegame_page_wants_stats, (), {
  return Module.mergegameStats ? 1 : 0;
});
// A measuring switch of the page's address (?picture=, ?wake=) into out (size bytes); 0 when
// it is not there.
EM_JS(int, mergegame_page_option, (const char* name, char* out, int size), {
  var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  stringToUTF8(value, out, size);
  return 1;
});
EM_JS(int, mergegame_page_hidden, (), {
  return document.hidden ? 1 : 0;
});
// clang-format on

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kOverlayEveryMs = 500.0;
// The page's file system: the log and the analytics lines stay in memory.
constexpr const char* kDataDir = "/data";
constexpr float kMinDpi = 72.0f;
constexpr float kMaxDpi = 640.0f;

// The driver's frames inside a hook run: one fixed step each, nothing drawn. Its keys and pad
// buttons go through the page's own key and controller handling.
class HookFrames final : public FrameHost {
 public:
  HookFrames(GameSession& session, WebInput& input) : session_(&session), input_(&input) {}
  bool RunFrame() override {
    session_->app().Step(ScriptRunner::kStep);
    return true;
  }
  bool DeliverKey(const ScriptStep::Key& key, bool down, std::string& /*reason*/) override {
    input_->ScriptKey(key, down);
    return true;
  }
  bool DeliverPad(const ScriptStep::Pad& pad, bool down, std::string& /*reason*/) override {
    input_->ScriptPad(pad, down);
    return true;
  }

 private:
  GameSession* session_ = nullptr;
  WebInput* input_ = nullptr;
};

// The page's answers carry what the page sent (a target's name, a script's text): text that is
// not valid UTF-8 (a lone surrogate from JavaScript) is replaced rather than refused.
std::string Text(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

WebGame::WebGame() = default;

WebGame::~WebGame() = default;

bool WebGame::Start(const std::vector<std::string>& args, AppError& error) {
  CommandLine cl;
  std::string reason;
  if (!ParseCommandLine(args, cl, reason)) {
    error = {"mergegame: " + reason, false};
    return false;
  }
  const engine::SystemClock system;
  const engine::Clock::TimePoint now = system.Now();
  auto clock = std::make_unique<engine::FakeClock>(now, system.UtcOffset(now));
  clock_ = clock.get();

  SessionOptions options;
  options.edition = cl.edition;
  options.seed = cl.seed;
  options.settings = cl.settings;
  options.dataDir = kDataDir;
  // A page cannot close itself: the menu offers no Exit.
  options.canQuit = false;
  // The page passes navigator.languages (--locales) and ?language= (--language).
  options.locales = cl.locales.value_or(std::vector<std::string>{});
  options.language = cl.language;
  // The options export and import progress over the same browser storage as the store.
  platform::WebProgress progress = platform::OpenWebProgress(cl.edition);
  session_.SetProgressTransfer(std::move(progress.transfer));
  if (!session_.Open(options, std::move(progress.store), std::move(clock),
                     std::make_unique<platform::WebAudioDevice>(), error)) {
    return false;
  }
  opened_ = true;
  // --safe-area (the page's ?safe-area=L,T,R,B) simulates a notch, as on the desktop.
  forcedInsets_ = cl.safeArea;
  ApplyViewport();
  engine::App& app = session_.app();
  app.SetHaptics(std::make_unique<platform::WebHaptics>());
  app.SetUrlOpener(std::make_unique<platform::WebUrlOpener>());
  app.SetHttp(std::make_unique<platform::WebHttp>());
  // Analytics stay in the engine's memory sink (the driver's dump still shows the recent
  // events): the desktop's JSON-line files would land in /data, which lives in memory and is gone
  // with the page, so writing them would only cost memory. The game sends them nowhere else.

  // ?draw=webgl|canvas, ?picture=framebuffer|whole and ?wake=every-frame measure the other
  // ways against the defaults (the surface the probe picks, a kept picture, the desktop's wake
  // grid).
  platform::WebRenderer::Options drawing;
  const std::string draw = PageOption("draw");
  drawing.drawing = draw == "webgl"    ? platform::WebRenderer::Drawing::WebGl
                    : draw == "canvas" ? platform::WebRenderer::Drawing::Canvas
                                       : platform::WebRenderer::Drawing::Auto;
  const std::string picture = PageOption("picture");
  drawing.picture = picture == "framebuffer" ? platform::WebGlSurface::Picture::Framebuffer
                    : picture == "whole"     ? platform::WebGlSurface::Picture::Whole
                                             : platform::WebGlSurface::Picture::DrawingBuffer;
  grid_ = WakeGrid(PageOption("wake") == "every-frame");
  renderer_ = platform::WebRenderer::Create(session_.art(), kCanvas, drawing, reason);
  if (!renderer_) {
    error = {"mergegame: " + reason, false};
    return false;
  }
  renderer_->SetOutputSize(viewport_.width, viewport_.height);
  app.SetRenderHook([this] { Render(); });
  input_.Install(session_, *this);
  showStats_ = mergegame_page_wants_stats() != 0;

  if (!session_.StartScene(cl.scene, error)) {
    return false;
  }
  lastFrameMs_ = emscripten_get_now();
  running_ = true;
  return true;
}

void WebGame::FontsArrived() {
  if (renderer_) {
    renderer_->RedrawTexts();
  }
  // Drawn at the next animation frame, not at the next step the game would have made anyway.
  Wake();
}

void WebGame::SetViewport(int width, int height, double pixelRatio, const SafeAreaInsets& insets) {
  viewport_.width = std::max(width, 1);
  viewport_.height = std::max(height, 1);
  viewport_.pixelRatio = pixelRatio > 0.0 ? pixelRatio : 1.0;
  viewport_.insets = insets;
  if (opened_) {
    ApplyViewport();
  }
}

void WebGame::ApplyViewport() {
  const Viewport& v = viewport_;
  engine::Screen& screen = session_.screen();
  screen.SetSize(v.width, v.height);
  // A CSS pixel is the browser's density-independent pixel, as the game's 1/160 inch is.
  const float dpi = static_cast<float>(160.0 * v.pixelRatio);
  screen.SetDpi(dpi >= kMinDpi && dpi <= kMaxDpi ? dpi : 0.0f);
  const SafeAreaInsets& insets = forcedInsets_ ? *forcedInsets_ : v.insets;
  screen.SetSafeAreaInsets(insets.left, insets.top, insets.right, insets.bottom);
  input_.SetScale(v.width / v.pixelRatio, v.height / v.pixelRatio, v.width, v.height);
  if (renderer_) {
    renderer_->SetOutputSize(v.width, v.height);
  }
  Wake();
}

void WebGame::Render() {
  if (scripting_ || !renderer_) {
    return;
  }
  const double start = emscripten_get_now();
  engine::Scene* scene = session_.app().scenes().active();
  presented_ = scene != nullptr &&
               renderer_->RenderIfChanged(*scene, engine::Camera::Main(*scene), session_.screen());
  if (presented_ && firstFrames_ == 0) {
    firstFrames_ = 1;
    mergegame_page_first_frame();
  }
  renderMs_ += emscripten_get_now() - start;
}

std::string WebGame::PageOption(const char* name) {
  char value[64] = {0};
  return mergegame_page_option(name, value, sizeof value) != 0 ? std::string(value) : std::string();
}

void WebGame::StartLoop() {
  Schedule();
  SchedulePadPoll();
}

EM_BOOL WebGame::OnAnimationFrame(double time, void* self) {
  static_cast<WebGame*>(self)->AnimationFrame(time);
  return EM_FALSE;
}

void WebGame::OnTimer(void* self) {
  auto* game = static_cast<WebGame*>(self);
  game->timer_ = 0;
  game->grid_.OnTimer();
  game->Schedule();
}

void WebGame::Wake() {
  grid_.Wake();
  Schedule();
}

void WebGame::Schedule() {
  const WakeGrid::Ask ask = grid_.Schedule(emscripten_get_now());
  if (ask.kind == WakeGrid::Ask::Kind::Frame) {
    if (timer_ != 0) {
      emscripten_clear_timeout(timer_);
      timer_ = 0;
    }
    emscripten_request_animation_frame(OnAnimationFrame, this);
    hiddenRequests_ += mergegame_page_hidden() != 0 ? 1 : 0;
  } else if (ask.kind == WakeGrid::Ask::Kind::Timer) {
    timer_ = emscripten_set_timeout(OnTimer, ask.delayMs, this);
  }
}

void WebGame::CancelTimer() {
  if (timer_ != 0) {
    emscripten_clear_timeout(timer_);
    timer_ = 0;
  }
}

void WebGame::OnPadPoll(void* self) {
  auto* game = static_cast<WebGame*>(self);
  game->padTimer_ = 0;
  if (!game->running_ || game->suspendedBy_ != 0) {
    return;
  }
  if (game->input_.PollGamepads()) {
    game->Wake();
  }
  game->SchedulePadPoll();
}

void WebGame::SchedulePadPoll() {
  // About a display frame while a controller is connected, so a short press is not missed;
  // a few times a second otherwise, to see one plugged in.
  constexpr double kConnectedMs = 1000.0 / 60.0;
  constexpr double kLookingMs = 50.0;
  if (padTimer_ != 0 || !running_ || suspendedBy_ != 0) {
    return;
  }
  padTimer_ =
      emscripten_set_timeout(OnPadPoll, input_.padConnected() ? kConnectedMs : kLookingMs, this);
}

void WebGame::CancelPadPoll() {
  if (padTimer_ != 0) {
    emscripten_clear_timeout(padTimer_);
    padTimer_ = 0;
  }
}

void WebGame::AnimationFrame(double frameMs) {
  // The frame's own time, the display's: a step due one frame after the last lands on the next
  // frame whatever the delay of this callback.
  const double start = frameMs;
  if (!running_ || !grid_.OnFrame(start)) {
    Schedule();
    return;
  }
  hiddenSteps_ += mergegame_page_hidden() != 0 ? 1 : 0;
  presented_ = false;
  Frame();
  if (!running_) {
    return;
  }
  const engine::FramePacing pacing = engine::FramePacing::After(
      session_.app(), presented_, renderer_ ? renderer_->tileFramesPerSecond() : 0.0f);
  grid_.Stepped(start, pacing.SecondsToNextFrame(), pacing.frameInterval);
  Schedule();
}

void WebGame::Frame() {
  // A suspended game runs no frame, as on every platform: an animation frame the browser still
  // grants a page it has hidden or frozen would pay live for the time that its return pays.
  if (!running_ || suspendedBy_ != 0) {
    return;
  }
  engine::App& app = session_.app();
  const double now = emscripten_get_now();
  const double elapsed = std::max(0.0, (now - lastFrameMs_) / 1000.0);
  lastFrameMs_ = now;
  // The clock keeps real time, the whole time away included; the game's step is clamped.
  clock_->Advance(std::chrono::duration<double>(elapsed));
  renderMs_ = 0.0;
  // Controllers tell only how they stand now: read before the step that takes their presses.
  input_.PollGamepads();
  app.Step(std::clamp(static_cast<float>(elapsed), 0.0f, kMaxStep));
  const double end = emscripten_get_now();
  stats_.Add(end / 1000.0, std::max(0.0, end - now - renderMs_));
  if (session_.failure()) {
    Stop(session_.failure()->line);
    return;
  }
  if (app.quitRequested()) {
    Stop("The game has ended. Reload the page to play again.");
    return;
  }
  if (showStats_ && end - lastOverlayMs_ >= kOverlayEveryMs) {
    lastOverlayMs_ = end;
    const FrameStats::Summary s = stats_.Summarise();
    mergegame_page_stats(s.medianMs, s.p99Ms, static_cast<int>(s.frames));
  }
}

void WebGame::Stop(const std::string& line) {
  running_ = false;
  grid_.Stop();
  CancelTimer();
  CancelPadPoll();
  session_.app().FlushStore();
  mergegame_page_stopped(line.c_str());
}

const std::string& WebGame::RunScript(const std::string& stepsJson) {
  nlohmann::json result = {{"ok", false}, {"output", ""}};
  std::vector<ScriptStep> steps;
  std::string reason;
  if (!running_) {
    result["error"] = "mergegame: the game is not running";
    runText_ = Text(result);
    return runText_;
  }
  if (!ParseScript(stepsJson, steps, reason)) {
    result["error"] = "mergegame: script: " + reason;
    runText_ = Text(result);
    return runText_;
  }
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  if (out == nullptr) {
    result["error"] = "mergegame: no memory for the script's output";
    runText_ = Text(result);
    return runText_;
  }
  AppError error;
  scripting_ = true;
  HookFrames frames(session_, input_);
  ScriptRunner runner(session_, *clock_, frames, out);
  const bool ok = runner.Run(steps, error);
  scripting_ = false;
  std::fclose(out);
  result["output"] = std::string(text != nullptr ? text : "", size);
  std::free(text);
  result["ok"] = ok;
  if (!ok) {
    result["error"] = error.line;
  }
  // What the script changed is shown on the next animation frame, drawn over the kept picture
  // as any change; the real time the run took is not game time.
  lastFrameMs_ = emscripten_get_now();
  Wake();
  if (session_.failure()) {
    Stop(session_.failure()->line);
  } else if (session_.app().quitRequested()) {
    Stop("The game has ended. Reload the page to play again.");
  }
  runText_ = Text(result);
  return runText_;
}

const std::string& WebGame::Locate(const std::string& target) {
  nlohmann::json j;
  std::string reason;
  engine::Scene* scene = session_.app().scenes().active();
  int cellX = 0;
  int cellY = 0;
  if (std::sscanf(target.c_str(), "cell:%d,%d", &cellX, &cellY) == 2) {
    game::GameManager* manager =
        scene != nullptr ? scene->container().Resolve<game::GameManager>() : nullptr;
    const engine::Camera* camera = scene != nullptr ? engine::Camera::Main(*scene) : nullptr;
    if (manager == nullptr || camera == nullptr) {
      j["error"] = "the field is not on the screen (the game scene is not running)";
    } else {
      const engine::Vector2 at = camera->WorldToScreenPoint(
          manager->CellWorldPosition({cellX, cellY, 0}), session_.screen());
      const double r = viewport_.pixelRatio;
      j = {{"x", at.x / r - 0.5},
           {"y", (session_.screen().height() - at.y) / r - 0.5},
           {"width", 1},
           {"height", 1}};
    }
    locateText_ = Text(j);
    return locateText_;
  }
  engine::GameObject* object = scene != nullptr ? FindTapTarget(*scene, target, reason) : nullptr;
  const auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
  if (scene == nullptr) {
    j["error"] = "no scene is running";
  } else if (object == nullptr) {
    j["error"] = reason;
  } else if (rect == nullptr) {
    j["error"] = "\"" + target + "\" is not a UI object";
  } else {
    // Screen pixels count up from the bottom; the page counts CSS pixels down from the top.
    const engine::Rect area = rect->WorldRect();
    const double r = viewport_.pixelRatio;
    const double height = session_.screen().height();
    j = {{"x", area.x / r},
         {"y", (height - area.y - area.height) / r},
         {"width", area.width / r},
         {"height", area.height / r}};
  }
  locateText_ = Text(j);
  return locateText_;
}

const std::string& WebGame::StatsJson() {
  const FrameStats::Summary s = stats_.Summarise();
  nlohmann::json j = {{"frames", s.frames},
                      {"medianMs", s.medianMs},
                      {"p99Ms", s.p99Ms},
                      {"maxMs", s.maxMs},
                      {"windowSeconds", FrameStats::kWindowSeconds}};
  statsText_ = Text(j);
  return statsText_;
}

const std::string& WebGame::LoopCountsJson() {
  const WakeGrid::Counts& c = grid_.counts();
  nlohmann::json j = {{"requests", c.requests},     {"timers", c.timers},
                      {"callbacks", c.callbacks},   {"idle", c.idle},
                      {"steps", c.steps},           {"hiddenRequests", hiddenRequests_},
                      {"hiddenSteps", hiddenSteps_}};
  // The game's time and the real time its steps carried, since the start.
  j["gameTime"] = session_.app().time().time;
  j["realTime"] = session_.app().time().unscaledTime;
  if (renderer_) {
    const platform::WebRenderer::Stats& r = renderer_->stats();
    j["presented"] = r.presented;
    j["partial"] = r.partial;
    j["skipped"] = r.skipped;
    j["drawCalls"] = r.drawCalls;
    j["drawCallsTotal"] = r.drawCallsTotal;
    j["regions"] = r.regions;
    j["redrawnPixels"] = r.redrawnPixels;
    j["drawn"] = r.drawn;
    j["surface"] = renderer_->surfaceName();
  }
  countsText_ = Text(j);
  return countsText_;
}

const std::string& WebGame::PictureJson(bool whole) {
  nlohmann::json j = {{"ok", false}};
  engine::Scene* scene = session_.app().scenes().active();
  if (renderer_ && scene != nullptr && running_) {
    if (whole) {
      renderer_->Invalidate();
    }
    // The picture brought up to the game's present state, as the next frame would draw it.
    renderer_->RenderIfChanged(*scene, engine::Camera::Main(*scene), session_.screen());
    int width = 0;
    int height = 0;
    if (renderer_->ReadPicture(picture_, width, height)) {
      const platform::WebRenderer::Stats& r = renderer_->stats();
      j = {{"ok", true},
           {"pointer", reinterpret_cast<uintptr_t>(picture_.data())},
           {"width", width},
           {"height", height},
           {"regions", r.regions},
           {"redrawnPixels", r.redrawnPixels},
           {"drawCalls", r.drawCalls},
           {"partial", r.partial},
           {"presented", r.presented}};
    }
  }
  pictureText_ = Text(j);
  return pictureText_;
}

void WebGame::SetHidden(bool hidden) {
  SetSuspended(kHidden, hidden);
}

void WebGame::SetFrozen(bool frozen) {
  SetSuspended(kFrozen, frozen);
}

void WebGame::PageShow() {
  SetSuspended(kCached, false);
}

void WebGame::Focus(bool focused) {
  if (running_) {
    DeliverFocus(session_.app(), focused);
    Wake();
  }
}

void WebGame::SetSuspended(unsigned why, bool on) {
  if (!running_) {
    return;
  }
  const bool was = suspendedBy_ != 0;
  suspendedBy_ = on ? (suspendedBy_ | why) : (suspendedBy_ & ~why);
  const bool is = suspendedBy_ != 0;
  if (was == is) {
    return;
  }
  engine::App& app = session_.app();
  // A suspended page asks for no frame and runs no step until it is back.
  grid_.SetHidden(is);
  if (is) {
    CancelTimer();
    CancelPadPoll();
    SuspendGame(app);
    return;
  }
  // No frame ran while the page was away, so the clock stood still: it catches up with the
  // device's time (never going back) before the focus returns and the time away is paid.
  const engine::Clock::TimePoint now = engine::SystemClock().Now();
  if (now > clock_->Now()) {
    clock_->Set(now);
  }
  lastFrameMs_ = emscripten_get_now();
  ResumeGame(app);
  Schedule();
  SchedulePadPoll();
}

void WebGame::PageHide(bool persisted) {
  if (!running_) {
    return;
  }
  if (persisted) {
    // Kept in the back/forward cache: it may come back, so it is only suspended.
    SetSuspended(kCached, true);
    return;
  }
  engine::App& app = session_.app();
  app.Quit();
  app.FlushStore();
  running_ = false;
  grid_.Stop();
  CancelTimer();
  CancelPadPoll();
}

}  // namespace app
