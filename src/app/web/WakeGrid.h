#pragma once

#include <cstdint>

namespace app {

// When the page's game steps: on the desktop's wake grid (engine::FramePacing), not on every
// animation frame. After a step the next is due at the frame rate while something moves and
// otherwise not before the next tween step, timer, tile frame or idle cap; input, a resize, a
// script run or the page shown again wake it for the next animation frame. The page asks the
// browser for an animation frame only when a step is due within about a frame; a longer sleep is
// a timer that asks for the frame just before the step is due, so between steps the page asks
// nothing of the browser and its compositor can stop. An animation frame that comes before
// anything is due (an early timer, a frame asked for before the wait grew) returns at once:
// no game step, no WebGL. A hidden page asks for nothing and steps never.
//
// Plain logic over the times it is given (milliseconds of the page's clock), so the desktop
// tests it; WebGame turns its answers into requestAnimationFrame and setTimeout calls.
class WakeGrid {
 public:
  // How much before its due time a step may run: the jitter of the page's clock and timers.
  static constexpr double kSlackMs = 2.0;

  struct Counts {
    uint64_t requests = 0;   // animation frames asked for
    uint64_t timers = 0;     // timers set to ask for one later
    uint64_t callbacks = 0;  // animation frames that came
    uint64_t idle = 0;       // of those, returned at once
    uint64_t steps = 0;      // game steps run
  };

  // What to ask the browser for now.
  struct Ask {
    enum class Kind { Nothing, Frame, Timer };
    Kind kind = Kind::Nothing;
    double delayMs = 0.0;  // for a timer
  };

  // everyFrame: a step on every animation frame (the page's ?wake=every-frame, for comparison).
  explicit WakeGrid(bool everyFrame = false) : everyFrame_(everyFrame) {}

  // An animation frame came, with the display's time for it (`nowMs`): true when the game steps
  // in it.
  bool OnFrame(double nowMs);
  // The step that started at `startMs` is done; the next is due `secondsToNext` after its start
  // (engine::FramePacing::SecondsToNextFrame), the frame interval being `frameSeconds`.
  void Stepped(double startMs, double secondsToNext, double frameSeconds);
  // The timer set by Schedule fired.
  void OnTimer();
  // Input and everything else that must be seen at once: the next animation frame steps.
  void Wake() { woken_ = true; }
  void SetHidden(bool hidden);
  // The loop stops for good (the game ended, the page went away).
  void Stop() { stopped_ = true; }

  // What to ask for now that the last callback, timer or wake has been handled. A timer already
  // set (timerSet) or a frame already asked for makes this Nothing unless a wake needs the
  // frame sooner (the caller then drops the timer).
  Ask Schedule(double nowMs);
  bool framePending() const { return framePending_; }
  bool timerSet() const { return timerSet_; }
  bool hidden() const { return hidden_; }
  double dueMs() const { return dueMs_; }
  const Counts& counts() const { return counts_; }

 private:
  bool everyFrame_ = false;
  bool hidden_ = false;
  bool stopped_ = false;
  bool woken_ = true;  // the first frame steps
  bool framePending_ = false;
  bool askedWhenDue_ = false;  // the frame pending was asked for once the step was due
  bool timerSet_ = false;
  double dueMs_ = 0.0;
  double frameMs_ = 1000.0 / 60.0;
  Counts counts_{};
};

}  // namespace app
