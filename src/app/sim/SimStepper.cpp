/*
 * Moves the game, the silent sound device and the fake clock forward together, either by one frame
 * or by a stride of many frames in a single app step. After a stride it puts right the one value
 * that would drift, the chest button's fill, by replaying the per-frame additions.
 */
#include "app/sim/SimStepper.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "app/GameSession.h"
#include "app/sim/GameProbe.h"
#include "app/sim/QuietDevices.h"
#include "engine/core/App.h"
#include "engine/services/Clock.h"
#include "game/core/GameConfig.h"
#include "game/ui/ChestButton.h"

namespace app {

namespace {

bool Filling(const GameProbe& probe) {
  const game::ChestButton& chest = *probe.chest;
  return chest.chestReadyProgress < 1.0f && !probe.config->noChestFill && chest.canFill &&
         chest.enabled() && chest.gameObject().activeInHierarchy();
}

}  // namespace

bool SimStepper::RunFrame() {
  session_->app().Step(ScriptRunner::kStep);
  audio_->Advance(ScriptRunner::kStep);
  ++frames_;
  return true;
}

void SimStepper::Frame() {
  RunFrame();
  AdvanceClock(1);
}

void SimStepper::Stride(int frames, const GameProbe& probe) {
  assert(frames > 0 && frames <= kMaxStride && (frames & (frames - 1)) == 0);
  // Both are read before the step, which moves the fill itself by one large addition; the replay
  // has to start from the old value.
  const bool filling = Filling(probe);
  const float before = probe.chest->chestReadyProgress;
  session_->app().Step(ScriptRunner::kStep * static_cast<float>(frames));
  audio_->Advance(ScriptRunner::kStep * static_cast<float>(frames));
  AdvanceClock(frames);
  frames_ += frames;
  if (filling) {
    probe.chest->chestReadyProgress = FillAfter(before, frames, probe.config->chestFillTime);
  }
}

void SimStepper::AdvanceClock(int frames) {
  // Frame by frame, as the driver does: each frame's step is rounded to the clock's tick.
  for (int i = 0; i < frames; ++i) {
    clock_->Advance(std::chrono::duration<double>(ScriptRunner::kStep));
  }
}

float SimStepper::FillAfter(float progress, int64_t frames, float fillTime) {
  // The same expression as the chest button's frame, so the same floats.
  const float delta = ScriptRunner::kStep;
  // Not folded into one multiplication: 64 rounded float additions need not give the same sum as
  // one addition of 64 times the amount.
  for (int64_t i = 0; i < frames && progress < 1.0f; ++i) {
    progress = std::min(1.0f, progress + delta / fillTime);
  }
  return progress;
}

int64_t SimStepper::FramesUntilFull(float progress, float fillTime, int64_t limit) {
  const float delta = ScriptRunner::kStep;
  int64_t frames = 0;
  // A limit of zero or less gives 0, as a full chest does.
  while (progress < 1.0f && frames < limit) {
    progress = std::min(1.0f, progress + delta / fillTime);
    ++frames;
  }
  return frames;
}

}  // namespace app
