#pragma once

#include <cstdint>

#include "app/driver/ScriptRunner.h"

namespace engine {
class FakeClock;
}

namespace app {

class GameSession;
class QuietAudioDevice;
struct GameProbe;

// Runs the game's frames for the simulator: one frame of the driver's fixed step at a time, or a
// stride of a power of two of them in one App::Step. A stride is the time jump: every step the app
// takes is a whole number of frames (a power of two times the float step is exact in float and
// double), so the game's clocks, tweens and timers read the same times as frame by frame; the
// income clock's columns pay in the same order (a stride is far shorter than a payout period);
// the local clock moves frame by frame as in the driver. A stride is at most a quarter of the
// shortest income period: an income tick fires at the end of the stride it falls in and pays its
// columns in the next, which must end before the next tick is due. The one value that adds up per
// frame in float is the chest button's fill, which a stride puts where the frames would have.
//
// The simulator strides only while nothing but those timers runs (see Simulator), and ends every
// jump with frames, so a timer due near its end fires on its own frame.
class SimStepper final : public FrameHost {
 public:
  static constexpr int kMaxStride =
      64;  // frames; about 1 s, a quarter of the shortest income period

  SimStepper(GameSession& session, engine::FakeClock& clock, QuietAudioDevice& audio)
      : session_(&session), clock_(&clock), audio_(&audio) {}

  // The driver's frame (ScriptRunner moves the clock itself).
  bool RunFrame() override;
  // A frame outside the driver: the app's step, then the clock.
  void Frame();
  // frames (a power of two, at most kMaxStride) frames in one step.
  void Stride(int frames, const GameProbe& probe);

  // Frames since this stepper began.
  int64_t frames() const { return frames_; }

  // The chest button's fill after `frames` frames from `progress`, frame by frame as it fills.
  static float FillAfter(float progress, int64_t frames, float fillTime);
  // Frames until the fill reaches 1 from `progress` (0 when full), at most limit.
  static int64_t FramesUntilFull(float progress, float fillTime, int64_t limit);

 private:
  void AdvanceClock(int frames);

  GameSession* session_ = nullptr;
  engine::FakeClock* clock_ = nullptr;
  QuietAudioDevice* audio_ = nullptr;
  int64_t frames_ = 0;
};

}  // namespace app
