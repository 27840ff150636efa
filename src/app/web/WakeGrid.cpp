#include "app/web/WakeGrid.h"

namespace app {

bool WakeGrid::OnFrame(double nowMs) {
  framePending_ = false;
  ++counts_.callbacks;
  if (stopped_ || hidden_) {
    ++counts_.idle;
    return false;
  }
  // Not before it is due: a step that comes early finds nothing changed yet and only costs
  // another step right after it. A frame asked for once the step was due is its frame, whatever
  // the time the display gives it (a frame's time is when it began, which may be before the
  // timer that asked for it fired).
  const bool due = askedWhenDue_ || nowMs >= dueMs_ - kSlackMs;
  askedWhenDue_ = false;
  if (!woken_ && !everyFrame_ && !due) {
    ++counts_.idle;
    return false;
  }
  woken_ = false;
  ++counts_.steps;
  return true;
}

void WakeGrid::Stepped(double startMs, double secondsToNext, double frameSeconds) {
  frameMs_ = frameSeconds * 1000.0;
  dueMs_ = startMs + secondsToNext * 1000.0;
}

void WakeGrid::OnTimer() {
  timerSet_ = false;
}

void WakeGrid::SetHidden(bool hidden) {
  hidden_ = hidden;
  if (!hidden) {
    woken_ = true;
  }
}

WakeGrid::Ask WakeGrid::Schedule(double nowMs) {
  if (stopped_ || hidden_ || framePending_) {
    return {};
  }
  const double wait = dueMs_ - nowMs;
  // Due within about a frame: the next animation frame, asked for at once, so motion keeps to the
  // display's frames.
  if (woken_ || everyFrame_ || wait <= 1.5 * frameMs_) {
    framePending_ = true;
    askedWhenDue_ = wait <= kSlackMs;
    timerSet_ = false;  // a wake overtakes a sleeping timer: the caller drops it
    ++counts_.requests;
    return {Ask::Kind::Frame, 0.0};
  }
  if (timerSet_) {
    return {};
  }
  timerSet_ = true;
  ++counts_.timers;
  // Woken when it is due (a timer may fire a little early), to ask for the animation frame it
  // lands on.
  return {Ask::Kind::Timer, wait};
}

}  // namespace app
