#pragma once

#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/cli/AppError.h"
#include "app/cli/CommandLine.h"
#include "app/web/FrameStats.h"
#include "app/web/WakeGrid.h"
#include "app/web/browser/WebInput.h"

namespace engine {
class FakeClock;
}
namespace platform {
class WebRenderer;
}

namespace app {

// The game in the page: one GameSession with the browser's services, stepped on animation
// frames of the desktop's wake grid (WakeGrid: only when a tween, a timer, a tile frame, the
// idle cap or input is due) with the real elapsed time (a stall or a hidden tab counts at most
// kMaxStep, as on the desktop; the clock still moves by the whole time away), drawn by WebGL,
// fed by the page's touches, mouse and keys, told when the tab is hidden, shown again or closed,
// and driven by the page's test hook (RunScript).
//
// The local clock is a clock the game owns: it follows real time frame by frame, and a script
// run through the hook moves it by 1/60 s a scripted frame, as the desktop driver does. Lives as
// long as the page.
class WebGame {
 public:
  static constexpr float kMaxStep = 0.5f;

  WebGame();
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Opens the session for the command line the page passed (--edition, --scene, --seed, --set),
  // with the canvas "#canvas" for drawing. False with the reason; nothing runs then.
  bool Start(const std::vector<std::string>& args, AppError& error);

  // Asks for the first animation frame; from then on the loop keeps itself on the wake grid
  // (WakeGrid) until the game ends.
  void StartLoop();
  // Something the next animation frame must see (input, a resize): it steps.
  void Wake();

  // The canvas's size in device pixels, the device pixel ratio and the safe-area insets in
  // device pixels, as the page measured them. Before Start it is kept for the session's screen.
  void SetViewport(int width, int height, double pixelRatio, const SafeAreaInsets& insets);

  // Runs the driver's steps (a JSON array, as in a --script file) at the fixed 1/60 s step and
  // returns {"ok":true,"output":"...dump lines..."} or {"ok":false,"error":"one
  // line","output":...}. The text stays as it is until the next run.
  const std::string& RunScript(const std::string& stepsJson);

  // Where a tap target (a name as the driver's `tap` takes it) is on the page: its rectangle in
  // CSS pixels from the canvas's top-left corner, as JSON {"x","y","width","height"}, or
  // {"error": reason}. Lets a test press a control with a real touch or click.
  // A target "cell:X,Y" is the centre of field cell (X, Y) (a 1 x 1 rectangle), for drags.
  const std::string& Locate(const std::string& target);

  // The frame-logic timing over the last seconds, as JSON (until the next call).
  const std::string& StatsJson();
  // What the loop and the renderer did so far, as JSON (until the next call): animation frames
  // asked for and come, those that returned at once, timers, game steps, requests and steps made
  // while the page was hidden, the game's time and real time, frames presented (in part or
  // whole) and skipped, the last frame's draw calls, regions and redrawn pixels, and the surface
  // drawn on.
  const std::string& LoopCountsJson();
  // The kept picture brought up to the game's present state (drawn whole first when `whole`),
  // read back: JSON with the pixels' place in the module's memory (RGBA rows from the top,
  // valid until the next call), the size and the last draw's regions. For a test that compares
  // a picture kept by partial redraws with the same state drawn whole.
  const std::string& PictureJson(bool whole);

  // The ways the page stops running the game, each suspending it (SuspendGame: focus loss, then
  // pause, so the store commits at once and the time away is measured from then) until every
  // one of them has ended (ResumeGame: the clock catches up with the time away first, then the
  // pause ends and the focus returns, which pays it once):
  // the tab hidden (visibilitychange: also a locked screen or a phone's app switcher),
  void SetHidden(bool hidden);
  // the page frozen by the browser (the page lifecycle's freeze, resume: a frozen page may be
  // discarded without another word),
  void SetFrozen(bool frozen);
  // and the page kept in the back/forward cache (pagehide persisted, pageshow persisted).
  // A page going away for good (pagehide not persisted, beforeunload) is stored like a quit.
  void PageHide(bool persisted);
  void PageShow();
  // The window's focus (blur, focus); a focus gained while suspended waits for the resume.
  void Focus(bool focused);
  // A face the page fetched for the language has arrived: the texts are drawn again with it.
  void FontsArrived();

  GameSession& session() { return session_; }
  bool running() const { return running_; }

 private:
  void Render();
  // One game step of the real time since the last.
  void Frame();
  void ApplyViewport();
  void Stop(const std::string& line);
  static std::string PageOption(const char* name);
  static EM_BOOL OnAnimationFrame(double time, void* self);
  static void OnTimer(void* self);
  // An animation frame of the display at frameMs (the page's clock).
  void AnimationFrame(double frameMs);
  // Asks the browser for what the wake grid wants next.
  void Schedule();
  void CancelTimer();
  // Controllers announce nothing (the Gamepad API is read, not heard), and with the loop asleep
  // while idle no step reads them: a timer of its own reads them, often while one is connected
  // and seldom otherwise, and wakes the loop only when one changed.
  static void OnPadPoll(void* self);
  void SchedulePadPoll();
  void CancelPadPoll();

  GameSession session_{};
  engine::FakeClock* clock_ = nullptr;  // owned by the app
  std::unique_ptr<platform::WebRenderer> renderer_{};
  WebInput input_{};
  FrameStats stats_{};
  bool showStats_ = false;
  double lastFrameMs_ = 0.0;
  double renderMs_ = 0.0;  // time spent drawing inside the last step
  double lastOverlayMs_ = 0.0;
  struct Viewport {
    int width = 540;
    int height = 960;
    double pixelRatio = 1.0;
    SafeAreaInsets insets{};
  };
  Viewport viewport_{};
  std::optional<SafeAreaInsets> forcedInsets_{};
  bool opened_ = false;
  std::string runText_{};
  std::string statsText_{};
  std::string locateText_{};
  bool scripting_ = false;  // a hook run is stepping the game; frames are not drawn meanwhile
  // Why the game is suspended: a bit for each way (kHidden, kFrozen, kCached); 0 while it runs.
  enum : unsigned { kHidden = 1u, kFrozen = 2u, kCached = 4u };
  void SetSuspended(unsigned why, bool on);
  unsigned suspendedBy_ = 0;
  bool running_ = false;
  int firstFrames_ = 0;  // frames drawn so far, until the page has been told of the first
  WakeGrid grid_{};
  long timer_ = 0;               // the wake grid's timer, while one is set
  long padTimer_ = 0;            // the controllers' timer, while one is set
  bool presented_ = false;       // the last step drew a frame
  uint64_t hiddenRequests_ = 0;  // animation frames asked for while the page said it was hidden
  uint64_t hiddenSteps_ = 0;
  std::string countsText_{};
  std::string pictureText_{};
  std::vector<uint8_t> picture_{};
};

}  // namespace app
