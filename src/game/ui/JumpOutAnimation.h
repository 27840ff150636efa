#pragma once

#include "engine/core/Math.h"
#include "game/ui/ProgramAnimation.h"

namespace game {

// A pop out of nothing along an arc: the object shrinks to nothing at once, then after delay it
// grows to 1.5 times its size over the whole flight while it rises to highestPosition in
// ascendTime (out-sine) and falls back to where it began in descendTime (in-out-sine). It ends
// at scale 1.5. Does not report its end.
class JumpOutAnimation final : public ProgramAnimation {
 public:
  static constexpr float kEndScale = 1.5f;

  float delay = 0.0f;
  float ascendTime = 0.0f;
  float descendTime = 0.0f;
  engine::Vector3 highestPosition{};  // local position at the top of the arc
  // The local position of the last target when it was played; each run lands on its own.
  engine::Vector3 startPosition{};
  engine::Transform* transform = nullptr;  // the last target; never followed

  void Play(AnimationTarget target) override;
};

}  // namespace game
