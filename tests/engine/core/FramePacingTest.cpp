/*
 * Checks how long the loop may sleep before the next frame, computed by FramePacing from plain
 * fields. The result is the soonest of the things due, never shorter than the frame interval nor
 * longer than the idle cap. The first table covers tweens, tile animation and presented frames,
 * the second what happens after a frame drawn only for a rate-limited step.
 */
#include "engine/core/FramePacing.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;
// Infinity stands for nothing due, so it drops out when the soonest wait is taken.
constexpr double kNever = std::numeric_limits<double>::infinity();

TEST(FramePacing, SleepsUntilTheFirstThingDueButNeverBeyondTheFrameRateOrTheCap) {
  struct Case {
    const char* what;
    bool presented;
    double tweenWait;
    float tileRate;
    double gameTime;
    float timeScale;
    double expected;
  };
  // At 6 fps a tile frame lasts 1/6 s of game time. Time 1.0 is exactly on a change, so the full
  // 1/6 s remains, and 1/12 s later half of it is left. Double speed halves the real wait, and a
  // time scale of 0 means that the change never comes, leaving the 0.25 s cap.
  const std::vector<Case> cases = {
      {"after a presented frame: the frame rate", true, kNever, 0.0f, 0.0, 1.0f, kFrame},
      {"nothing due: the idle cap", false, kNever, 0.0f, 0.0, 1.0f, 0.25},
      {"a tween playing: the frame rate", false, 0.0, 0.0f, 0.0, 1.0f, kFrame},
      {"a call in 0.1 s", false, 0.1, 0.0f, 0.0, 1.0f, 0.1},
      {"a call in 0.001 s still waits a frame", false, 0.001, 0.0f, 0.0, 1.0f, kFrame},
      {"water at 6 fps, just after a frame", false, kNever, 6.0f, 1.0, 1.0f, 1.0 / 6},
      {"water at 6 fps, half way", false, kNever, 6.0f, 1.0 + 1.0 / 12, 1.0f, 1.0 / 12},
      {"water at double speed", false, kNever, 6.0f, 1.0, 2.0f, 1.0 / 12},
      {"water with time stopped", false, kNever, 6.0f, 1.0, 0.0f, 0.25},
      {"the sooner of water and a call", false, 0.05, 6.0f, 1.0, 1.0f, 0.05},
  };
  for (const Case& c : cases) {
    FramePacing p;
    p.presented = c.presented;
    p.frameInterval = kFrame;
    p.tweenWait = c.tweenWait;
    p.tileFramesPerSecond = c.tileRate;
    p.gameTime = c.gameTime;
    p.timeScale = c.timeScale;
    p.idleCap = 0.25;
    EXPECT_NEAR(p.SecondsToNextFrame(), c.expected, 1e-9) << c.what;
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// After a drawn frame: a step of a rate-limited tween waits for the next step; anything that
// moves every frame, or a change nothing explains, comes back at the frame rate.
TEST(FramePacing, AfterADrawnFrameOnlyAStepAtARateSleepsToTheNextStep) {
  struct Case {
    const char* what;
    bool steppedOnly;
    double requested;
    double tweenWait;
    double expected;
  };
  // With steppedOnly set, the sooner of the request and the tween counts: 0.03 s beats 0.05 s, and
  // a 0 is raised to the frame interval. Without it the 0.05 s is ignored and the frame rate
  // applies.
  const std::vector<Case> cases = {
      {"a 20 Hz step, the next in 0.05 s", true, kNever, 0.05, 0.05},
      {"a 20 Hz step and a glide asking for the next frame", true, 0.0, 0.05, kFrame},
      {"a 20 Hz step and a bar asking within 0.03 s", true, 0.03, 0.05, 0.03},
      {"a 20 Hz step and a tween playing every frame", true, kNever, 0.0, kFrame},
      {"a change nothing explains", false, kNever, 0.05, kFrame},
      {"a step with nothing more due: the idle cap", true, kNever, kNever, 0.25},
  };
  for (const Case& c : cases) {
    FramePacing p;
    p.presented = true;
    p.steppedOnly = c.steppedOnly;
    p.requestedWait = c.requested;
    p.frameInterval = kFrame;
    p.tweenWait = c.tweenWait;
    p.idleCap = 0.25;
    // The tile fields keep their defaults here and add no wait of their own, as the last case
    // shows by reaching the cap.
    EXPECT_NEAR(p.SecondsToNextFrame(), c.expected, 1e-9) << c.what;
  }
}

}  // namespace
}  // namespace engine
