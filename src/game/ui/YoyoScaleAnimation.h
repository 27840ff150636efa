#pragma once

#include "engine/core/Math.h"
#include "game/ui/ProgramAnimation.h"

namespace game {

// Tweens the local scale to scale over duration seconds with the default ease; with loop it
// breathes back and forth without end, without it scales once and stays. Does not report its
// end.
class YoyoScaleAnimation final : public ProgramAnimation {
 public:
  engine::Vector3 scale = engine::Vector3::One();
  float duration = 0.0f;
  // An endless pulse (the full chest button's) steps at 10 Hz, on the grid of the field's idle
  // animations, so a waiting screen is presented ten times a second, not sixty.
  static constexpr float kEndlessRate = 10.0f;
  bool loop = false;
  engine::Transform* transform = nullptr;  // the last target; never followed

  void Play(AnimationTarget target) override;
};

}  // namespace game
