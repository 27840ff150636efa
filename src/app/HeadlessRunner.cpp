#include "app/HeadlessRunner.h"

#include <signal.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/GameSession.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"

bool HeadlessFrames::RunFrame() {
  session_->app().Step(ScriptRunner::kStep);
  audio_->Advance(ScriptRunner::kStep);
  return true;
}

bool RunHeadlessRealTime(GameSession& session, engine::RecordingAudioDevice& audio,
                         AppError& error) {
  using Clock = std::chrono::steady_clock;
  // Stop requests are taken as pending signals and polled once a frame, so no handler (and no
  // state shared with one) is needed; the wait for them is the sleep between frames.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &stops, &previous);

  engine::App& app = session.app();
  const Clock::duration frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(ScriptRunner::kStep));
  Clock::time_point last = Clock::now();
  Clock::time_point next = last + frame;
  bool ok = true;
  while (!app.quitRequested()) {
    const Clock::time_point now = Clock::now();
    // A stalled machine does not make the game leap ahead.
    const float elapsed = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    last = now;
    app.Step(elapsed);
    audio.Advance(elapsed);
    if (session.failure()) {
      error = *session.failure();
      ok = false;
      break;
    }
    const Clock::duration wait = std::max(next - Clock::now(), Clock::duration::zero());
    next = std::max(next + frame, Clock::now());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(seconds.count());
    timeout.tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(wait - seconds).count());
    if (sigtimedwait(&stops, nullptr, &timeout) > 0) {
      app.Quit();
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}
