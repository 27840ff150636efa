/*
 * Checks the total multiplier label and the countdown badge of a temporary boost. The tests change
 * the boosts and read the widgets: the label follows in the same call, while the countdown, the
 * spin and the disappear animation need frames. The badge outlasts its boost by the length of the
 * disappear animation, so several run times are chosen to land before, inside or after that 0.25
 * second window.
 */
#include "game/ui/MultiplierIndicator.h"

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/ui/Image.h"
#include "game/ui/ProgramAnimation.h"

using namespace game;

namespace {

using ui_test::HudFixture;
using namespace std::chrono_literals;

struct MultiplierFixture {
  MultiplierFixture() {
    appear.target = {0.0f, 10.0f, 0.0f};
    appear.duration = 0.3f;
    disappear.scale = {0.0f, 0.0f, 0.0f};
    disappear.time = 0.25f;

    auto o = HudFixture::UiObject("MultiplierIndicator");
    background = &o->AddComponent<engine::Image>();
    label = &HudFixture::LabelOn(*o);
    auto badgeObject = HudFixture::UiObject("TemporaryMultiplierTimer");
    auto timerObject = HudFixture::UiObject("TemporaryMultiplierTimerLabel");
    timer = &HudFixture::LabelOn(*timerObject);
    // Both start hidden, so a test that sees them has proof that a boost switched them on.
    badgeObject->SetActive(false);
    timerObject->SetActive(false);
    auto& indicator = o->AddComponent<MultiplierIndicator>();
    indicator.multiplierLabel = label;
    indicator.background = background;
    badge = &o->AddChild(std::move(badgeObject));
    o->AddChild(std::move(timerObject));
    indicator.temporaryMultiplierTimer = badge;
    indicator.temporaryMultiplierTimerLabel = timer;
    indicator.appearAnimation = &appear;
    indicator.disappearAnimation = &disappear;
    f.Add<MultiplierIndicator>(std::move(o));
    f.Frame();
  }

  // True when both pieces are active. Expecting false therefore passes as soon as one of them is
  // hidden.
  bool TimerShown() const { return timer->gameObject().activeSelf() && badge->activeSelf(); }

  // Assets first: they outlive the scene that plays them.
  JumpAnimation appear;
  ScaleAnimation disappear;
  HudFixture f;
  engine::Text* label = nullptr;
  engine::Image* background = nullptr;
  engine::GameObject* badge = nullptr;
  engine::Text* timer = nullptr;
};

TEST(MultiplierIndicatorTest, TheTotalShowsOnlyAboveOne) {
  MultiplierFixture m;
  struct Case {
    int32_t constant, temporary;
    const char* text;
    bool shown;
  };
  // The label shows the sum, raised to at least 1: 2 + 3 gives x5, while 0 and -3 both give x1. At
  // x1 the label and its background are switched off, though the text is still written. The rows
  // share one fixture, so each sets both parts to replace what the last row left.
  const Case cases[] = {{0, 0, "x1", false},
                        {2, 0, "x2", true},
                        {2, 3, "x5", true},
                        {1, 0, "x1", false},
                        {-3, 0, "x1", false}};
  for (const Case& c : cases) {
    m.f.boosts->SetConstantMultiplier(c.constant);
    m.f.boosts->SetTemporaryMultiplier(c.temporary);
    EXPECT_EQ(m.label->text(), c.text);
    EXPECT_EQ(m.label->enabled(), c.shown) << c.text;
    EXPECT_EQ(m.background->enabled(), c.shown) << c.text;
  }
}

TEST(MultiplierIndicatorTest, TheCountdownShowsMinutesAndSecondsWithoutHours) {
  struct Case {
    std::chrono::milliseconds left;
    const char* text;
  };
  // Hours are dropped, not carried into the minutes: 3725 s is 1:02:05 and shows 02:05. Part
  // seconds are cut off, so 59999 ms stays at 00:59, and negative time counts as zero.
  const Case cases[] = {{185s, "03:05"}, {3725s, "02:05"}, {59999ms, "00:59"},
                        {0ms, "00:00"},  {-5s, "00:00"},   {86399s, "59:59"}};
  for (const Case& c : cases) {
    EXPECT_EQ(MultiplierIndicator::FormatCountdown(c.left), c.text) << c.left.count();
  }
  // Rounded to whole milliseconds: 184999.6 becomes 185000. Cutting it to 184999 would make the
  // countdown show 03:04 instead of 03:05.
  EXPECT_EQ(MultiplierIndicator::ToTimeSpan(184.9996f), 185000ms);
  EXPECT_EQ(MultiplierIndicator::ToTimeSpan(-1.0f), 0ms);
}

TEST(MultiplierIndicatorTest, ATemporaryBoostShowsASpinningBadgeWithItsCountdownUntilItEnds) {
  MultiplierFixture m;
  EXPECT_FALSE(m.TimerShown());
  // The extra half second keeps the readings clear of a change of digit: one frame leaves about
  // 185.48 (03:05) and two more seconds about 183.48 (03:03).
  m.f.boosts->ActivateTemporaryMultiplier(3, 185.5f);
  EXPECT_TRUE(m.TimerShown());
  EXPECT_EQ(m.label->text(), "x3");
  m.f.Frame();
  EXPECT_EQ(m.timer->text(), "03:05");
  m.f.Run(2.0f);
  EXPECT_EQ(m.timer->text(), "03:03");
  const float turned = m.badge->transform().localRotation;
  EXPECT_LT(turned, 0.0f);  // it spins clockwise
  EXPECT_NEAR(turned, -360.0f * 2.0f / MultiplierIndicator::kSpinTime, 2.0f);

  // With the frame and the 2 seconds above this makes about 185.57 seconds, some 0.07 past the end
  // of the boost and well inside the 0.25 second disappear. The total has dropped already while
  // the badge is still there.
  m.f.Run(183.55f);  // the boost has just ended; the disappear animation plays
  EXPECT_EQ(m.label->text(), "x1");
  EXPECT_TRUE(m.TimerShown());
  m.f.Run(0.3f);
  EXPECT_FALSE(m.TimerShown());
  // The spin and the pulse have stopped.
  EXPECT_FALSE(m.f.app.tweens().IsTweening(&m.badge->transform()));
}

TEST(MultiplierIndicatorTest, ASecondBoostShowsTheBadgeAgainWithOneSpinOnly) {
  MultiplierFixture m;
  m.f.boosts->ActivateTemporaryMultiplier(3, 1.0f);
  // Covers the 1 second boost and the 0.25 second disappear after it.
  m.f.Run(1.5f);
  ASSERT_FALSE(m.TimerShown());

  m.f.boosts->ActivateTemporaryMultiplier(3, 10.0f);
  EXPECT_TRUE(m.TimerShown());
  m.f.Run(1.0f);
  // Back at full size after the last disappear shrank it away (the pulse swings by 0.1).
  EXPECT_NEAR(m.timer->transform().localScale.x, 1.0f, 1e-4);
  EXPECT_NEAR(m.badge->transform().localScale.x, 1.0f, 0.1f);
  // Again while it shows: the earlier spin and pulse make way for the new ones.
  m.f.boosts->ActivateTemporaryMultiplier(3, 2.0f);
  // Past 2 + 0.25 seconds. A spin left over from an earlier boost would still be tweening the
  // badge here.
  m.f.Run(2.5f);
  EXPECT_FALSE(m.TimerShown());
  EXPECT_FALSE(m.f.app.tweens().IsTweening(&m.badge->transform()));
}

TEST(MultiplierIndicatorTest, ABoostStartingWhileTheLastOneDisappearsStaysShown) {
  MultiplierFixture m;
  m.f.boosts->ActivateTemporaryMultiplier(3, 1.0f);
  m.f.Run(1.1f);  // ended; the disappear is under way
  ASSERT_TRUE(m.TimerShown());
  m.f.boosts->ActivateTemporaryMultiplier(3, 30.0f);
  // The first disappear had about 0.15 seconds left. If its ending still ran, it would hide the
  // badge of the new boost.
  m.f.Run(1.0f);
  EXPECT_TRUE(m.TimerShown());
  EXPECT_NEAR(m.timer->transform().localScale.x, 1.0f, 1e-4);
}

}  // namespace
