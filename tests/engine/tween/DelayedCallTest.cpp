// Delayed and repeating calls: count, cadence, time source and kills.

#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/App.h"

namespace {

using tween_test::kFrame;
using tween_test::TweenFixture;

struct CallFixture : TweenFixture {
  std::vector<int> frames;
  int frame = 0;

  std::function<void()> Record() {
    return [this] { frames.push_back(frame); };
  }
  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) {
      // The counter goes up before the step, so a call that runs in the very first step records
      // frame 1, not 0.
      ++frame;
      Step(1, dt);
    }
  }
};

TEST_F(CallFixture, DelayedCallRunsOnceWhenItsTimeIsUp) {
  tweens.DelayedCall(1.0f, Record());
  Frames(120);
  EXPECT_EQ(frames, (std::vector<int>{60}));
}

TEST_F(CallFixture, RepeatKeepsItsCadenceAndStopsAfterCount) {
  struct Case {
    float interval;
    int count;
    float dt;
    std::vector<int> frames;
  };
  // Due times are matched to the frame whose end reaches them. With steps of 0.2 s, calls due at
  // 0.5, 1.0 and 1.5 s run in the frames ending at 0.6, 1.0 and 1.6 s: 3, 5 and 8.
  const Case cases[] = {
      {0.5f, 3, kFrame, {30, 60, 90}},
      // Steps that do not divide the interval: the remainder carries, so no drift builds up.
      {0.5f, 3, 0.2f, {3, 5, 8}},
      // A long frame spanning several intervals makes up every call it covered.
      {0.1f, 4, 0.25f, {1, 1, 2, 2}},
      {0.0f, 3, kFrame, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    frames.clear();
    frame = 0;
    tweens.Repeat(c.interval, Record(), c.count);
    // 100 frames outlast the slowest case, which ends in frame 90, so a count of zero afterwards
    // shows that a finished repeat leaves the manager.
    Frames(100, c.dt);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
  }
}

TEST_F(CallFixture, EndlessRepeatRunsUntilKilledEvenFromItsOwnCall) {
  // Declared before the call is made, because the lambda holds it by reference. It is assigned
  // before the first step, so the handle is valid when the lambda kills through it.
  engine::TweenHandle repeat;
  repeat = tweens.Repeat(0.25f, [&] {
    frames.push_back(frame);
    if (frames.size() == 4) {
      repeat.Kill();
    }
  });
  Frames(600);
  EXPECT_EQ(frames, (std::vector<int>{15, 30, 45, 60}));
  EXPECT_FALSE(repeat.IsActive());
}

TEST_F(CallFixture, KilledBeforeItsTimeItNeverRuns) {
  auto call = tweens.DelayedCall(0.5f, Record());
  Frames(10);
  call.Kill();
  Frames(60);
  EXPECT_TRUE(frames.empty());
}

TEST(CallTimeSource, RealTimeCallsRunWhileTheGameIsStopped) {
  engine::App app;
  int game = 0;
  int real = 0;
  app.tweens().DelayedCall(0.5f, [&] { ++game; });
  app.tweens().Repeat(0.5f, [&] { ++real; }).SetRealTime();
  app.time().timeScale = 0.0f;
  for (int i = 0; i < 60; ++i) {
    app.Step(kFrame);
  }
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 2);
  // 15 frames are 0.25 s of real time but 0.5 s of game time at double speed. The game call comes
  // due, while the real one, at 1.25 s, still waits for 1.5 s.
  app.time().timeScale = 2.0f;
  for (int i = 0; i < 15; ++i) {
    app.Step(kFrame);
  }
  EXPECT_EQ(game, 1);
  EXPECT_EQ(real, 2);
}

}  // namespace
