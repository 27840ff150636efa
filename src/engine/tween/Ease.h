#pragma once

#include <cstdint>

namespace engine {

// Shapes of progress over a tween's time. Every ease maps 0 to 0 and 1 to 1 exactly; OutBack and
// OutElastic overshoot in between.
enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,  // the default of every value tween
  InOutQuad,
  InOutCirc,
  OutBounce,
  OutBack,
  OutElastic,
};

// Eased progress for linear progress t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

// Offset of a punch at progress t, as a fraction of the punch amount: a swing out to the amount,
// back past the start by `elasticity` (clamped to [0, 1]) of the outward swing, `vibrato` times
// over, dying away linearly to exactly 0 at t = 1. A vibrato of 0 or less pushes out once and
// comes back without swinging past.
float PunchOffset(float t, int vibrato, float elasticity);

}  // namespace engine
