#pragma once

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace tween_test {

constexpr float kFrame = 1.0f / 60.0f;

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float within = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, within);
  EXPECT_NEAR(actual.y, expected.y, within);
  EXPECT_NEAR(actual.z, expected.z, within);
}

// A manager stepped by hand at a fixed frame time, game and real time alike.
struct TweenFixture : ::testing::Test {
  engine::TweenManager tweens;

  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) {
      tweens.Update(dt, dt);
    }
  }

  // A float through the getter/setter pair that game classes use.
  engine::TweenHandle FloatTo(float& value, float to, float duration) {
    return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, to, duration);
  }
};

}  // namespace tween_test
