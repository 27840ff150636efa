#pragma once

#include "game/ui/ProgramAnimation.h"

namespace game {

// Slides a UI rectangle to anchored y = targetPosition over duration seconds, in-out-circ: the
// dialogs' and the footer's slide into place. The footer sets targetPosition before each show.
// Reports its end.
class RectTransformVerticalAnimation final : public ProgramAnimation {
 public:
  float targetPosition = 0.0f;
  float duration = 0.0f;
  engine::RectTransform* rectTransform = nullptr;  // the last target; never followed

  void Play(AnimationTarget target) override;
};

// Slides a UI rectangle out by its own height: to anchored y = its height (upwards), or minus its
// height with reverse, over duration seconds with the default ease. Reports its end.
class RectTransformVerticalHide final : public ProgramAnimation {
 public:
  bool reverse = false;
  float duration = 0.0f;
  engine::RectTransform* rectTransform = nullptr;  // the last target; never followed

  void Play(AnimationTarget target) override;
};

}  // namespace game
