/*
 * Steps the game without a window, advancing the recording sound device by the same time in each
 * frame. HeadlessFrames runs its frames back to back, LiveFrames holds a fixed step to wall time,
 * and RunHeadlessRealTime steps by the time that really passed. The last two sleep in
 * StopSignals::Wait, so a stop request cuts the sleep short and becomes a Quit of the app.
 */
#include "app/driver/HeadlessRunner.h"

#include <signal.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/GameSession.h"
#include "app/desktop/ScriptKeyEvents.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/services/Clock.h"

namespace app {

bool HeadlessFrames::RunFrame() {
  session_->app().Step(ScriptRunner::kStep);
  audio_->Advance(ScriptRunner::kStep);
  return true;
}

bool HeadlessFrames::DeliverKey(const ScriptStep::Key& key, bool down, std::string& /*reason*/) {
  router_.Handle(ScriptKeyEvent(key, down), session_->input(), session_->app());
  return true;
}

bool HeadlessFrames::DeliverPad(const ScriptStep::Pad& pad, bool down, std::string& /*reason*/) {
  router_.Handle(ScriptPadEvent(pad, down), session_->input(), session_->app());
  return true;
}

bool LiveFrames::DeliverKey(const ScriptStep::Key& key, bool down, std::string& /*reason*/) {
  router_.Handle(ScriptKeyEvent(key, down), session_->input(), session_->app());
  return true;
}

bool LiveFrames::DeliverPad(const ScriptStep::Pad& pad, bool down, std::string& /*reason*/) {
  router_.Handle(ScriptPadEvent(pad, down), session_->input(), session_->app());
  return true;
}

bool LiveFrames::RunFrame() {
  using Clock = std::chrono::steady_clock;
  const Clock::duration frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(ScriptRunner::kStep));
  // The schedule starts with the first frame, so time spent between construction and that frame
  // does not count as lag.
  if (!started_) {
    next_ = Clock::now();
    started_ = true;
  }
  engine::App& app = session_->app();
  app.Step(ScriptRunner::kStep);
  audio_->Advance(ScriptRunner::kStep);
  const Clock::time_point now = Clock::now();
  // With 16.7 ms frames and a frame due at 100 ms, a step ending at 105 sets 116.7 and sleeps
  // 11.7; one ending at 150 sets 150 and owes nothing.
  next_ = std::max(next_ + frame, now);
  if (stops_->Wait(std::chrono::duration<double>(next_ - now).count())) {
    app.Quit();
    return false;
  }
  return true;
}

StopSignals::StopSignals() {
  // Taken as pending signals and polled once a frame, so no handler (and no state shared with
  // one) is needed; the wait for them is the sleep between frames.
  sigemptyset(&stops_);
  sigaddset(&stops_, SIGINT);
  sigaddset(&stops_, SIGTERM);
  // The mask covers the calling thread and threads it starts later, so this object must be made
  // before other threads exist.
  pthread_sigmask(SIG_BLOCK, &stops_, &previous_);
}

StopSignals::~StopSignals() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool StopSignals::Wait(double seconds) {
  const auto wait = std::chrono::duration<double>(std::max(seconds, 0.0));
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(wait);
  timespec timeout{};
  // 1.25 s becomes 1 s and 250000000 ns; sigtimedwait requires the nanoseconds to stay below one
  // second.
  timeout.tv_sec = static_cast<time_t>(whole.count());
  timeout.tv_nsec =
      static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(wait - whole).count());
  // A timeout and an interrupted wait both return -1 and so read as no stop.
  return sigtimedwait(&stops_, nullptr, &timeout) > 0;
}

bool RunHeadlessRealTime(GameSession& session, engine::RecordingAudioDevice& audio,
                         engine::FakeClock* clock, StopSignals& stops, AppError& error) {
  using Clock = std::chrono::steady_clock;
  engine::App& app = session.app();
  const Clock::duration frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(ScriptRunner::kStep));
  Clock::time_point last = Clock::now();
  Clock::time_point next = last + frame;
  while (!app.quitRequested()) {
    const Clock::time_point now = Clock::now();
    // A stalled machine does not make the game leap ahead.
    const float elapsed = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    last = now;
    if (clock != nullptr) {
      clock->Advance(std::chrono::duration<double>(elapsed));
    }
    app.Step(elapsed);
    audio.Advance(elapsed);
    if (session.failure()) {
      error = *session.failure();
      return false;
    }
    // Measured before next moves on. A late frame gives a negative wait, which Wait clamps to
    // zero, so signals are still polled.
    const double wait = std::chrono::duration<double>(next - Clock::now()).count();
    next = std::max(next + frame, Clock::now());
    if (stops.Wait(wait)) {
      app.Quit();
    }
  }
  return true;
}

}  // namespace app
