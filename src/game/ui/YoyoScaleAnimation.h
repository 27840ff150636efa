#pragma once

#include "engine/core/Math.h"
#include "game/ui/ProgramAnimation.h"

// Tweens the local scale to scale over duration seconds with the default ease; with loop it
// breathes back and forth without end, without it scales once and stays. Does not report its
// end.
class YoyoScaleAnimation final : public ProgramAnimation {
 public:
  engine::Vector3 scale = engine::Vector3::One();
  float duration = 0.0f;
  static constexpr float kEndlessRate = 20.0f;
  bool loop = false;
  engine::Transform* transform = nullptr;  // the last target; never followed

  void Play(AnimationTarget target) override;
};
