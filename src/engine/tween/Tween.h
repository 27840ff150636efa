#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"

namespace engine {

// What a loop does when it ends: start over from the start value, or play back to it.
enum class LoopType : uint8_t { Restart, Yoyo };

enum class TweenKind : uint8_t {
  Value,     // from a start value to an end value
  Punch,     // around the start value and back to it
  Sequence,  // a timeline of other tweens and callbacks
  Call,      // no value: delayed and repeating calls
};

constexpr uint32_t kNoTween = std::numeric_limits<uint32_t>::max();

// One entry of a sequence's timeline: a child tween, or a callback when child is kNoTween.
struct SequenceItem {
  uint32_t child = kNoTween;
  double start = 0.0;
  double span = 0.0;  // the child's delay plus all its loops
  std::function<void()> callback{};
  bool fired = false;  // the callback ran in the current loop
};

// The record of one tween, sequence or call, kept in the manager's pool and reused after it
// dies. Callers never see it; they hold a handle.
struct Tween {
  // Pool bookkeeping.
  uint32_t generation = 1;
  uint32_t parent = kNoTween;  // the sequence that owns this tween, if any
  bool inUse = false;
  bool dead = false;

  // Settings.
  TweenKind kind = TweenKind::Value;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  uint8_t axes = axis::kAll;
  bool realTime = false;
  bool relative = false;
  bool paused = false;
  bool hasFrom = false;
  bool linked = false;
  int loops = 1;  // -1: without end
  int vibrato = 10;
  float elasticity = 1.0f;
  double duration = 0.0;  // of one loop
  double delay = 0.0;
  // Steps per second the tween advances at; 0 follows every frame. An endless pulse at its own
  // rate lets an idle screen present a few frames a second instead of every frame.
  float rate = 0.0f;

  // Progress.
  double elapsed = 0.0;  // since the tween (including its delay) began
  double held = 0.0;     // frame time a rate-limited tween has not yet been advanced by
  int completedLoops = 0;
  bool started = false;   // the delay is over and the start value was taken
  bool finished = false;  // a child that reached its end in the current loop of its sequence
  bool busy = false;      // being advanced right now; kills and restarts wait for it
  bool completeRequested = false;
  bool restartRequested = false;

  // Target.
  const void* target = nullptr;
  std::weak_ptr<void> link{};
  TweenAccessor accessor{};
  TweenValue from{};
  TweenValue to{};   // as given: an end value, an offset when relative, a punch amount
  TweenValue end{};  // the end value, fixed when the tween starts

  std::function<void()> onComplete{};
  std::function<void()> onStepComplete{};
  std::function<void()> onUpdate{};
  std::function<void()> onKill{};

  // Sequences only.
  std::vector<SequenceItem> items{};
  double lastAppendStart = 0.0;

  bool LinkExpired() const { return linked && link.expired(); }
  bool Alive() const { return inUse && !dead; }
};

}  // namespace engine
