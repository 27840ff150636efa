#pragma once

#include <signal.h>

#include "app/AppError.h"
#include "app/ScriptRunner.h"

namespace engine {
class FakeClock;
class RecordingAudioDevice;
}  // namespace engine
class GameSession;

// Frames without a window: the app steps by the driver's fixed 1/60 s and the silent sound device
// lets the same time pass. Nothing is drawn unless a screenshot asks for it.
class HeadlessFrames final : public FrameHost {
 public:
  HeadlessFrames(GameSession& session, engine::RecordingAudioDevice& audio)
      : session_(&session), audio_(&audio) {}
  bool RunFrame() override;

 private:
  GameSession* session_ = nullptr;
  engine::RecordingAudioDevice* audio_ = nullptr;
};

// SIGINT and SIGTERM held back from the moment this is made until it goes, to be taken by
// Wait: a stop request that comes while the game is still starting waits for the first frame
// instead of ending the process before it can store anything.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Sleeps up to seconds; true as soon as a stop was asked for (now or earlier).
  bool Wait(double seconds);

 private:
  sigset_t stops_{};
  sigset_t previous_{};
};

// Runs the game without a window and without a script, in real time at 60 frames per second
// (sleeping between frames), until the game quits or the process is asked to stop (SIGINT or
// SIGTERM), which quits the game the way closing a window does. A clock that was set to start at
// another moment (--clock) is moved on with the time that passes. False with the reason when a
// scene fails to build.
bool RunHeadlessRealTime(GameSession& session, engine::RecordingAudioDevice& audio,
                         engine::FakeClock* clock, StopSignals& stops, AppError& error);
