// What an idle front end sleeps on: the wait until a tween next changes something, and tweens
// that step at their own rate.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "TweenTestSupport.h"

namespace {

using tween_test::kFrame;
using tween_test::TweenFixture;

constexpr double kNever = std::numeric_limits<double>::infinity();

TEST_F(TweenFixture, NextChangeIsTheSoonestWaitingTweenOrCall) {
  float value = 0.0f;
  struct Case {
    const char* what;
    std::function<void()> make;
    float timeScale;
    double wait;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, 1.0f, kNever},
      {"a delayed call", [&] { tweens.DelayedCall(2.0f, [] {}); }, 1.0f, 2.0},
      {"a game-time call at double speed", [&] { tweens.DelayedCall(2.0f, [] {}); }, 2.0f, 1.0},
      {"a game-time call with time stopped", [&] { tweens.DelayedCall(2.0f, [] {}); }, 0.0f,
       kNever},
      {"a real-time call with time stopped", [&] { tweens.DelayedCall(2.0f, [] {}).SetRealTime(); },
       0.0f, 2.0},
      {"a repeat waits one interval", [&] { tweens.Repeat(0.5f, [] {}); }, 1.0f, 0.5},
      {"a tween waiting for its delay", [&] { FloatTo(value, 1.0f, 1.0f).SetDelay(0.75f); }, 1.0f,
       0.75},
      {"a playing tween", [&] { FloatTo(value, 1.0f, 1.0f); }, 1.0f, 0.0},
      {"a tween at its own rate", [&] { FloatTo(value, 1.0f, 1.0f).SetRate(4.0f); }, 1.0f, 0.25},
      {"the soonest of a call and a delay",
       [&] {
         tweens.DelayedCall(3.0f, [] {});
         FloatTo(value, 1.0f, 1.0f).SetDelay(1.5f);
       },
       1.0f, 1.5},
  };
  for (const Case& c : cases) {
    tweens.KillAll();
    c.make();
    EXPECT_DOUBLE_EQ(tweens.SecondsToNextChange(c.timeScale), c.wait) << c.what;
  }
}

TEST_F(TweenFixture, NextChangeCountsDownAsFramesPass) {
  tweens.Repeat(1.0f, [] {});
  Step(15);  // a quarter of the interval
  EXPECT_NEAR(tweens.SecondsToNextChange(1.0f), 0.75, 1e-6);
  Step(60);  // one call later, a quarter into the next interval
  EXPECT_NEAR(tweens.SecondsToNextChange(1.0f), 0.75, 1e-6);
}

TEST_F(TweenFixture, RateLimitedTweenStepsAtItsRateAndLosesNoTime) {
  float value = 0.0f;
  bool done = false;
  FloatTo(value, 1.0f, 1.0f).SetEase(engine::Ease::Linear).SetRate(10.0f).OnComplete([&] {
    done = true;
  });
  std::vector<float> seen;
  for (int i = 0; i < 12; ++i) {
    Step();
    seen.push_back(value);
  }
  // Still for the first five frames, then a step covering all six frames at once.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(seen[i], 0.0f) << "frame " << i;
  }
  EXPECT_NEAR(seen[5], 0.1f, 1e-5f);
  EXPECT_EQ(seen[6], seen[5]);
  EXPECT_NEAR(seen[11], 0.2f, 1e-5f);
  Step(48);  // one second in all
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenFixture, RateLimitedEndlessLoopKeepsItsCadence) {
  float value = 0.0f;
  int loops = 0;
  FloatTo(value, 1.0f, 0.5f)
      .SetLoops(-1, engine::LoopType::Restart)
      .SetRate(20.0f)
      .OnStepComplete([&] { ++loops; });
  Step(600, kFrame);  // ten seconds
  EXPECT_EQ(loops, 20);
}

}  // namespace
