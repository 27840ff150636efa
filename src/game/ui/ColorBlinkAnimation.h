#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "game/ui/ProgramAnimation.h"

namespace game {

// Blinks an image to endColor and back, duration seconds each way, loops times in all (-1:
// without end). The blink lives in the asset's sequence, so one asset blinks one image at a time:
// playing it again stops the earlier blink where it is (that image keeps the colour it had then).
// Does not report its end.
class ColorBlinkAnimation final : public ProgramAnimation {
 public:
  engine::Color endColor = engine::Color::White();
  float duration = 0.0f;
  int32_t loops = 1;
  // The colour of the last target when it was played; the blink returns to it.
  engine::Color startColor = engine::Color::White();
  engine::Image* image = nullptr;  // the last target; never followed

  void Play(AnimationTarget target) override;
};

}  // namespace game
