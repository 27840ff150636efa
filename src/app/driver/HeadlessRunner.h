#pragma once

#include <signal.h>

#include <chrono>

#include "app/cli/AppError.h"
#include "app/desktop/SdlEventRouter.h"
#include "app/driver/ScriptRunner.h"

namespace engine {
class FakeClock;
class RecordingAudioDevice;
}  // namespace engine

namespace app {

class GameSession;

// Frames without a window: the app steps by the driver's fixed 1/60 s and the silent sound device
// lets the same time pass. Nothing is drawn unless a screenshot asks for it. A script's keys and
// controller buttons reach the game as the SDL events a window would get, through the desktop's
// own router.
class HeadlessFrames final : public FrameHost {
 public:
  HeadlessFrames(GameSession& session, engine::RecordingAudioDevice& audio)
      : session_(&session), audio_(&audio) {}
  bool RunFrame() override;
  bool DeliverKey(const ScriptStep::Key& key, bool down, std::string& reason) override;
  bool DeliverPad(const ScriptStep::Pad& pad, bool down, std::string& reason) override;

 private:
  GameSession* session_ = nullptr;
  engine::RecordingAudioDevice* audio_ = nullptr;
  SdlEventRouter router_{};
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

// Frames of a live script (--live): the driver's fixed 1/60 s step, each frame taking about
// 1/60 s of wall time (the loop sleeps until the frame's moment), so that the app's commit rules
// (income alone at most once a second) meet the same time as in a window, and a process killed at
// any moment leaves what a killed window would. A machine that falls behind is not made to catch
// up: game time then runs a little slow rather than in bursts. A stop request (SIGINT, SIGTERM)
// quits the game the way closing the window does, which ends the script.
class LiveFrames final : public FrameHost {
 public:
  LiveFrames(GameSession& session, engine::RecordingAudioDevice& audio, StopSignals& stops)
      : session_(&session), audio_(&audio), stops_(&stops) {}
  bool RunFrame() override;
  // As HeadlessFrames: the SDL events of the keys, through the desktop's router.
  bool DeliverKey(const ScriptStep::Key& key, bool down, std::string& reason) override;
  bool DeliverPad(const ScriptStep::Pad& pad, bool down, std::string& reason) override;

 private:
  SdlEventRouter router_{};
  GameSession* session_ = nullptr;
  engine::RecordingAudioDevice* audio_ = nullptr;
  StopSignals* stops_ = nullptr;
  std::chrono::steady_clock::time_point next_{};  // when the next frame is due
  bool started_ = false;
};

// Runs the game without a window and without a script, in real time at 60 frames per second
// (sleeping between frames), until the game quits or the process is asked to stop (SIGINT or
// SIGTERM), which quits the game the way closing a window does. A clock that was set to start at
// another moment (--clock) is moved on with the time that passes. False with the reason when a
// scene fails to build.
bool RunHeadlessRealTime(GameSession& session, engine::RecordingAudioDevice& audio,
                         engine::FakeClock* clock, StopSignals& stops, AppError& error);

}  // namespace app
