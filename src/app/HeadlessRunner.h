#pragma once

#include "app/AppError.h"
#include "app/ScriptRunner.h"

namespace engine {
class RecordingAudioDevice;
}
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

// Runs the game without a window and without a script, in real time at 60 frames per second
// (sleeping between frames), until the game quits or the process is asked to stop (SIGINT or
// SIGTERM), which quits the game the way closing a window does. False with the reason when a
// scene fails to build.
bool RunHeadlessRealTime(GameSession& session, engine::RecordingAudioDevice& audio,
                         AppError& error);
