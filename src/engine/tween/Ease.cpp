/*
 * Turns a tween's linear progress into eased progress, or into the swing of a punch. Both public
 * functions settle the ends before computing a curve, so the formulas work strictly between 0 and
 * 1. Nothing is stored between calls: a result depends on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four pieces of one parabola, shifted so that they meet at 1. At t = 1 / 2.75 the first gives
// 7.5625 / 7.5625 = 1 and the second 0.25 + 0.75 = 1. This holds because kStrength is kWidth
// squared, so change them together.
float OutBounce(float t) {
  constexpr float kStrength = 7.5625f;
  constexpr float kWidth = 2.75f;
  if (t < 1.0f / kWidth) {
    return kStrength * t * t;
  }
  if (t < 2.0f / kWidth) {
    t -= 1.5f / kWidth;
    return kStrength * t * t + 0.75f;
  }
  if (t < 2.5f / kWidth) {
    t -= 2.25f / kWidth;
    return kStrength * t * t + 0.9375f;
  }
  t -= 2.625f / kWidth;
  return kStrength * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // The ends are exact for every ease so that a finished tween sits on its end value.
  if (t <= 0.0f) {
    return 0.0f;
  }
  if (t >= 1.0f) {
    return 1.0f;
  }
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(kPi * t));
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: {
      if (t < 0.5f) {
        return 2.0f * t * t;
      }
      const float u = 2.0f - 2.0f * t;
      return 1.0f - 0.5f * u * u;
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (1.0f - std::sqrt(1.0f - u * u));
      }
      const float u = 2.0f - 2.0f * t;
      return 0.5f * (1.0f + std::sqrt(1.0f - u * u));
    }
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::OutBack: {
      constexpr float kOvershoot = 1.70158f;
      const float u = t - 1.0f;
      return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
    }
    case Ease::OutElastic:
      // Near t = 1 this still gives about 1.0005, so the exact end comes from the check above.
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) +
             1.0f;
  }
  return t;
}

float PunchOffset(float t, int vibrato, float elasticity) {
  if (t <= 0.0f || t >= 1.0f) {
    return 0.0f;
  }
  // Each oscillation is one half wave out and one half wave back past the start.
  const float halfWaves = vibrato > 0 ? 2.0f * static_cast<float>(vibrato) : 1.0f;
  const float swingBack = elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity);
  // With vibrato 2 there are four half waves: t = 0.125 gives 0.875, and t = 0.375 gives -0.625
  // times swingBack.
  float wave = std::sin(kPi * halfWaves * t);
  if (wave < 0.0f) {
    wave *= swingBack;
  }
  return wave * (1.0f - t);
}

}  // namespace engine
