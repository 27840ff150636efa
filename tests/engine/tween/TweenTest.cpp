// Value tweens: timing, delay, loops, relative ends, time sources, targets and punches.

#include <gtest/gtest.h>

#include <algorithm>

#include "TweenTestSupport.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Vector2;
using engine::Vector3;
using tween_test::kFrame;
using tween_test::TweenFixture;

// The end is bracketed from both sides: 59 frames must leave the tween short of it and the 60th
// must complete it, although 1/60 has no exact binary form. EXPECT_EQ on 0.7f asks for the target
// value itself, not a start-plus-difference result that rounds next to it. The 30 extra frames
// show that completion fires once and that the finished tween leaves the manager.
TEST_F(TweenFixture, OneSecondAtSixtyFramesEndsExactlyOnTheSixtiethUpdate) {
  float x = 0.1f;
  int completed = 0;
  FloatTo(x, 0.7f, 1.0f).OnComplete([&] { ++completed; });
  Step(59);
  EXPECT_EQ(completed, 0);
  EXPECT_LT(x, 0.7f);
  Step();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(x, 0.7f);
  Step(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, ShortTweensFinishOnTheFrameTheirTimeIsUp) {
  struct Case {
    float duration;
    float dt;
    // The step on which the tween has to end, no earlier and no later: 0.15 s at 1/60 s a frame is
    // 9 steps.
    int frames;
  };
  // Three steps of 0.1f sum to a little less than 0.3f: still the third step ends the tween.
  const Case cases[] = {{0.15f, kFrame, 9}, {0.2f, kFrame, 12}, {0.5f, kFrame, 30},
                        {0.05f, kFrame, 3}, {0.3f, 0.1f, 3},    {0.7f, 0.1f, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    // The tween holds references to x and done, which die with this iteration, while the manager
    // lives on through all cases. Each tween therefore has to finish within its own case.
    float x = 0.0f;
    bool done = false;
    FloatTo(x, 1.0f, c.duration).OnComplete([&] { done = true; });
    Step(c.frames - 1, c.dt);
    EXPECT_FALSE(done);
    Step(1, c.dt);
    EXPECT_TRUE(done);
    EXPECT_EQ(x, 1.0f);
  }
}

// Half way through, OutQuad gives 1 - (1 - 0.5)^2 = 0.75, so 8 becomes 6, while Linear gives 4. A
// single large step is enough, as the value depends on elapsed time and not on the number of
// frames.
TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
  float x = 0.0f;
  FloatTo(x, 8.0f, 1.0f);
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 6.0f);
  float y = 0.0f;
  FloatTo(y, 8.0f, 1.0f).SetEase(Ease::Linear);
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(y, 4.0f);
}

// The delay takes 30 frames. At frame 60 the tween is half way from 4 to 10, which is 7; a start
// value read at creation would give 5. Delay and duration together end on frame 90, so frame 89
// must not complete it.
TEST_F(TweenFixture, StartValueIsTakenWhenTheDelayIsOver) {
  float x = 0.0f;
  bool done = false;
  FloatTo(x, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  Step(29);
  EXPECT_EQ(x, 0.0f);
  x = 4.0f;  // someone else moves it during the wait
  Step(31);
  EXPECT_NEAR(x, 7.0f, 1e-4f);
  Step(29);
  EXPECT_FALSE(done);
  Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(x, 10.0f);
}

// x is checked before any step, because SetFrom has to write on the call itself. Half of 0 to 2 is
// 1, where a tween from the old value 5 would be at 3.5.
TEST_F(TweenFixture, FromValueIsWrittenAtOnceAndStartsTheTween) {
  float x = 5.0f;
  FloatTo(x, 2.0f, 1.0f).SetFrom(0.0).SetEase(Ease::Linear);
  EXPECT_EQ(x, 0.0f);
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 1.0f);
}

// The ends are 2 + 3 = 5 and 1 - 4 = -3. The move along y must also leave x and z as they were.
TEST_F(TweenFixture, RelativeEndIsAnOffsetFromTheStart) {
  float x = 2.0f;
  FloatTo(x, 3.0f, 1.0f).SetRelative();
  GameObject object("o");
  object.transform().localPosition = {1.0f, 1.0f, 0.0f};
  tweens.LocalMoveY(object.transform(), -4.0f, 0.5f).SetRelative();
  Step(60);
  EXPECT_EQ(x, 5.0f);
  EXPECT_EQ(object.transform().localPosition, (Vector3{1.0f, -3.0f, 0.0f}));
}

TEST_F(TweenFixture, LoopsAtKeyMoments) {
  struct Case {
    LoopType type;
    int loops;
    float at;  // seconds after the start, one loop lasting 1 s
    float value;
  };
  // Yoyo runs every second loop backwards: 1.25 s is a quarter into the second, so 1 - 0.25 =
  // 0.75. Two loops therefore end at 0 and three at 1. A loop count of -1 never ends, and a
  // finished Restart tween stays at its end value, as the case at 9 s shows.
  const Case cases[] = {
      {LoopType::Restart, 3, 0.5f, 0.5f},   {LoopType::Restart, 3, 1.25f, 0.25f},
      {LoopType::Restart, 3, 2.75f, 0.75f}, {LoopType::Restart, 3, 3.0f, 1.0f},
      {LoopType::Restart, 3, 9.0f, 1.0f},   {LoopType::Yoyo, 2, 0.5f, 0.5f},
      {LoopType::Yoyo, 2, 1.25f, 0.75f},    {LoopType::Yoyo, 2, 2.0f, 0.0f},
      {LoopType::Yoyo, 3, 3.0f, 1.0f},      {LoopType::Yoyo, -1, 4.25f, 0.25f},
      {LoopType::Yoyo, -1, 5.25f, 0.75f},   {LoopType::Restart, -1, 7.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loops " << c.loops << " at " << c.at);
    // Endless tweens, and those sampled before their end, are still active here and refer to the
    // previous iteration's x, so they have to go before the next step.
    tweens.KillAll();
    float x = 0.0f;
    FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    // Steps of 0.05 s: loop ends fall inside steps' sums, so carry-over is exercised.
    Step(static_cast<int>(c.at / 0.05f + 0.5f), 0.05f);
    EXPECT_NEAR(x, c.value, 1e-4f);
  }
}

TEST_F(TweenFixture, LeftoverOfAStepCarriesIntoTheNextLoop) {
  float x = 0.0f;
  // No loop type is given, so this also pins the default: Yoyo would read 0.8 and 0.3 at the two
  // checks.
  FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
  Step(3, 0.4f);  // 1.2 s: 0.2 s into the second loop
  EXPECT_NEAR(x, 0.2f, 1e-5f);
  Step(1, 2.5f);  // 3.7 s: two loop ends in one step
  EXPECT_NEAR(x, 0.7f, 1e-5f);
}

TEST_F(TweenFixture, StepCallbackEveryLoopAndCompletionOnceAfterTheLast) {
  float x = 0.0f;
  int steps = 0;
  int completed = 0;
  // Starts at -1 so that a completion that never ran can't be mistaken for one that ran before the
  // first loop end.
  int stepsAtCompletion = -1;
  FloatTo(x, 1.0f, 0.5f)
      .SetLoops(3, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] {
        ++completed;
        stepsAtCompletion = steps;
      });
  // 45 frames are 0.75 s, past the loop end at 0.5 s only; those at 1.0 s and 1.5 s are left for
  // the long step. The last loop end must be reported before completion, hence 3 in
  // stepsAtCompletion.
  Step(45);
  EXPECT_EQ(steps, 1);
  Step(1, 10.0f);  // two loop ends in one step: both are reported
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(stepsAtCompletion, 3);
  EXPECT_EQ(x, 1.0f);
}

TEST(TweenTimeSource, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
  engine::App app;
  float game = 0.0f;
  float real = 0.0f;
  // v is itself a reference, so capturing it by reference reaches the caller's variable and stays
  // valid after make returns.
  auto make = [&](float& v) {
    return app.tweens()
        .To([&v] { return v; }, [&v](float n) { v = n; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
  };
  make(game);
  make(real).SetUpdate(true);

  app.time().timeScale = 0.0f;
  for (int i = 0; i < 30; ++i) {
    app.Step(kFrame);
  }
  EXPECT_EQ(game, 0.0f);
  EXPECT_NEAR(real, 0.5f, 1e-4f);

  // At double speed 15 frames add 0.5 s of game time but 0.25 s of real time. The game tween thus
  // catches up from 0 to 0.5 while the real one goes from 0.5 to 0.75, and both end on the same
  // frame 15 frames later.
  app.time().timeScale = 2.0f;
  for (int i = 0; i < 15; ++i) {
    app.Step(kFrame);
  }
  EXPECT_NEAR(game, 0.5f, 1e-4f);
  EXPECT_NEAR(real, 0.75f, 1e-4f);
  for (int i = 0; i < 15; ++i) {
    app.Step(kFrame);
  }
  EXPECT_EQ(game, 1.0f);
  EXPECT_EQ(real, 1.0f);
}

TEST_F(TweenFixture, TransformTweensMoveWhatTheyName) {
  GameObject parent("parent");
  parent.transform().localPosition = {10.0f, 0.0f, 0.0f};
  GameObject& child = parent.CreateChild("child");
  engine::Transform& t = child.transform();

  tweens.Move(t, {0.0f, 2.0f, 0.0f}, 0.5f);  // world position, through the parent
  tweens.Scale(t, 2.0f, 0.5f);
  // Linear puts the half-way check at exactly half the turn. The final -360 is compared as stored,
  // so it must not be wrapped to 0.
  tweens.Rotate(t, -360.0f, 0.5f).SetEase(Ease::Linear);
  Step(15);
  EXPECT_NEAR(t.rotation(), -180.0f, 1e-3f);  // full turns are not taken the short way
  Step(15);
  EXPECT_EQ(t.localPosition, (Vector3{-10.0f, 2.0f, 0.0f}));
  EXPECT_EQ(t.localScale, (Vector3{2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(t.localRotation, -360.0f);
}

// The y tween ends at frame 30 while x runs on to frame 60. A tween that wrote the whole position
// from its own start would undo the other axis.
TEST_F(TweenFixture, SingleAxisTweensLeaveTheOtherAxesToOthers) {
  GameObject object("o");
  engine::Transform& t = object.transform();
  tweens.LocalMoveX(t, 4.0f, 1.0f);
  tweens.LocalMoveY(t, -2.0f, 0.5f);
  Step(60);
  EXPECT_EQ(t.localPosition, (Vector3{4.0f, -2.0f, 0.0f}));
}

TEST_F(TweenFixture, TweensThroughGettersAndSetters) {
  Vector2 anchored{0.0f, 0.0f};
  Color color = Color::White();
  float fill = 0.0f;
  double amount = 1e30;
  // The delayed AnchorPos starts at 0.6 s, after this one has ended at 0.5 s, so the two never
  // write the same point at once. It ends at 1.6 s, which is the 96 frames stepped in all.
  tweens.AnchorPosY([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, -300.0f, 0.5f);
  tweens.AnchorPos([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, {50.0f, 0.0f}, 1.0f)
      .SetDelay(0.6f);
  tweens.ColorTo([&] { return color; }, [&](Color c) { color = c; }, Color::Hex(0xFF0000), 1.0f);
  // Overlaps the colour tween from 0.6 s to 1.0 s but outlasts it by 0.1 s, so the final alpha is
  // the 0 written here.
  tweens.Fade([&] { return color; }, [&](Color c) { color = c; }, 0.0f, 0.5f).SetDelay(0.6f);
  tweens.Fill([&] { return fill; }, [&](float f) { fill = f; }, 0.75f, 0.2f);
  tweens.To([&] { return amount; }, [&](double a) { amount = a; }, 3e30, 1.0f);
  Step(30);
  EXPECT_EQ(anchored, (Vector2{0.0f, -300.0f}));
  EXPECT_EQ(fill, 0.75f);
  EXPECT_EQ(color.a, 1.0f);
  Step(66);
  EXPECT_EQ(anchored, (Vector2{50.0f, 0.0f}));
  EXPECT_EQ(color, (Color{1.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(amount, 3e30);  // no float rounding on the way
}

TEST_F(TweenFixture, PunchMovesAroundTheStartAndEndsExactlyOnIt) {
  GameObject object("o");
  engine::Transform& t = object.transform();
  t.localScale = {0.7f, 0.7f, 1.0f};
  t.localPosition = {1.0f, 2.0f, 3.0f};
  t.localRotation = 15.0f;
  tweens.PunchScale(t, {0.2f, 0.2f, 0.2f}, 1.0f, 5, 0.3f);
  tweens.PunchPosition(t, {0.0f, 1.0f, 0.0f}, 0.5f, 5, 0.3f);
  tweens.PunchRotation(t, 30.0f, 1.0f);
  float highest = 0.0f;
  float lowest = 10.0f;
  // Samples the 59 frames before the end, as the extremes lie between the start and the final
  // value. With a punch of 0.2 on 0.7 the upward swing has to pass 0.85.
  for (int i = 0; i < 59; ++i) {
    Step();
    highest = std::max(highest, t.localScale.x);
    lowest = std::min(lowest, t.localScale.x);
  }
  EXPECT_GT(highest, 0.85f);
  EXPECT_LT(lowest, 0.68f);
  EXPECT_GT(lowest, 0.62f);  // elasticity 0.3: the swing back is short
  Step();
  EXPECT_EQ(t.localScale, (Vector3{0.7f, 0.7f, 1.0f}));
  EXPECT_EQ(t.localPosition, (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(t.localRotation, 15.0f);
}

// One loop is 120 frames, so the checks fall at the middle and the end of each. A loop that took
// its start from a displaced scale would drift away from 1 over the three rounds.
TEST_F(TweenFixture, EndlessPunchPulsesEveryLoopFromTheSameStart) {
  GameObject object("o");
  engine::Transform& t = object.transform();
  tweens.PunchScale(t, {0.1f, 0.1f, 0.1f}, 2.0f, 0, 10.0f).SetLoops(-1);
  for (int loop = 0; loop < 3; ++loop) {
    Step(60);
    EXPECT_GT(t.localScale.x, 1.01f);
    Step(60);
    EXPECT_NEAR(t.localScale.x, 1.0f, 1e-4f);
  }
}

// A paused tween is still active but takes no time: the 30 paused frames leave x at 0.5, and 15
// more after Play give 0.75. Restart writes the start value on the call, before any step, and the
// full 60 frames are needed again. The handle can still be asked after the tween has ended.
TEST_F(TweenFixture, PauseHoldsPlayResumesRestartGoesBackToTheStart) {
  float x = 0.0f;
  auto h = FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear);
  Step(30);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_TRUE(h.IsActive());
  Step(30);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  h.Play();
  Step(15);
  EXPECT_NEAR(x, 0.75f, 1e-4f);
  h.Restart();
  EXPECT_EQ(x, 0.0f);
  Step(60);
  EXPECT_EQ(x, 1.0f);
  EXPECT_FALSE(h.IsActive());
}

}  // namespace
