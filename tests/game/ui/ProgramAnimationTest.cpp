/*
 * Plays animation assets on plain transforms, UI panels and images, and checks where they start,
 * pass through and end. No frame loop runs: time moves when a test calls Run, which steps the
 * tween manager in sixtieths of a second. Play may change the target at once, and the rest follows
 * from those steps. Since one asset can be played on several targets, the tests also pin down what
 * belongs to a single run, such as its callback and landing place, and what the asset holds once,
 * such as the blink sequence.
 */
#include "game/ui/ProgramAnimation.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ColorBlinkAnimation.h"
#include "game/ui/JumpOutAnimation.h"
#include "game/ui/RectTransformVerticalAnimation.h"
#include "game/ui/YoyoScaleAnimation.h"

using namespace game;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The scene is built on the app, so the app is declared first and destroyed last.
struct ProgramAnimationTest : ::testing::Test {
  ProgramAnimationTest() { scene.Start(); }

  void Run(float seconds) {
    // Rounds to the nearest whole frame, as a quotient a hair under 6 would otherwise lose one.
    // 0.1 s gives 6 frames, 0.22 s gives 13 and 0.03 s gives 2, so a short run can be slightly
    // longer or shorter than asked.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      app.tweens().Update(kFrame, kFrame);
    }
  }

  engine::Transform& Object(const char* name, engine::Vector3 at = {}) {
    engine::GameObject& o = scene.CreateObject(name);
    o.transform().localPosition = at;
    return o.transform();
  }

  // A UI panel under a parent rectangle, at anchored y = 0.
  engine::RectTransform& Panel(const char* name, float height) {
    engine::GameObject& parent = scene.CreateObject("parent");
    parent.AddComponent<engine::RectTransform>().sizeDelta = {1000.0f, 1000.0f};
    engine::GameObject& o = scene.CreateObject(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {500.0f, height};
    return rect;
  }

  engine::Image& Picture(const char* name) {
    return scene.CreateObject(name).AddComponent<engine::Image>();
  }

  engine::App app;
  engine::Scene scene{app, 1, "animations"};
};

// Compares all four channels, alpha included, with a small tolerance, since blended colours rarely
// match to the last bit.
bool Near(engine::Color a, engine::Color b) {
  constexpr float e = 1e-4f;
  return std::abs(a.r - b.r) < e && std::abs(a.g - b.g) < e && std::abs(a.b - b.b) < e &&
         std::abs(a.a - b.a) < e;
}

TEST_F(ProgramAnimationTest, AFallLiftsAtOnceAndBouncesBackOntoItsPlace) {
  FallAnimation fall;
  fall.height = 2.0f;
  engine::Transform& t = Object("chest", {4.0f, 1.0f, 0.0f});
  int completed = 0;
  fall.OnComplete = [&] { ++completed; };
  fall.Play(&t);
  // Lifted by the height, 1 + 2 = 3, before a single frame has run.
  EXPECT_FLOAT_EQ(t.position().y, 3.0f);
  EXPECT_FLOAT_EQ(t.position().x, 4.0f);
  float lowest = 3.0f;
  bool roseAgain = false;
  float previous = 3.0f;
  // Samples half a second frame by frame. A frame higher than the one before proves a bounce, and
  // the lowest sample proves that the object doesn't sink below its resting place at y = 1.
  for (int i = 0; i < 30; ++i) {
    Run(kFrame);
    const float y = t.position().y;
    roseAgain = roseAgain || y > previous + 1e-4f;
    lowest = std::min(lowest, y);
    previous = y;
  }
  EXPECT_TRUE(roseAgain);  // it bounces
  EXPECT_GE(lowest, 1.0f - 1e-4f);
  EXPECT_FLOAT_EQ(t.position().y, 1.0f);
  EXPECT_EQ(completed, 1);
  // Extra time to show that the callback doesn't fire again.
  Run(1.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(ProgramAnimationTest, ARunKeepsTheCallbackItStartedWith) {
  ScaleAnimation scale;
  scale.scale = {2.0f, 2.0f, 1.0f};
  scale.time = 0.2f;
  int first = 0;
  int second = 0;
  scale.OnComplete = [&] { ++first; };
  scale.Play(&Object("a"));
  // Replaced after Play: the run in progress keeps the callback it had, so the new one would serve
  // later runs.
  scale.OnComplete = [&] { ++second; };
  Run(0.3f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(ProgramAnimationTest, OneWobbleAssetWobblesSeveralTargetsForItsWholeDuration) {
  WobbleAnimation wobble;
  wobble.scale = {0.3f, 0.3f, 0.0f};
  wobble.duration = 0.5f;
  engine::Transform& a = Object("a");
  engine::Transform& b = Object("b");
  wobble.Play(&a);
  // The second wobble starts 0.25 s after the first, so they end at 0.5 and 0.75. The checks fall
  // at 0.45 with both running, at 0.55 with one left, and at 0.85 with both done. The second run
  // on the same asset neither cuts the first short nor stretches it.
  Run(0.25f);
  wobble.Play(&b);
  Run(0.2f);
  EXPECT_TRUE(app.tweens().IsTweening(&a));
  EXPECT_TRUE(app.tweens().IsTweening(&b));
  Run(0.1f);
  EXPECT_FALSE(app.tweens().IsTweening(&a));
  EXPECT_EQ(a.localScale, engine::Vector3::One());  // a punch ends where it began
  EXPECT_TRUE(app.tweens().IsTweening(&b));
  Run(0.3f);
  EXPECT_EQ(b.localScale, engine::Vector3::One());
}

TEST_F(ProgramAnimationTest, AScaleStartsFromItsStartScaleOnlyWhenOneIsGiven) {
  struct Case {
    engine::Vector3 startScale;
    engine::Vector3 expectedAtOnce;
  };
  // An all-zero start scale counts as not given, so the first case begins at the target's own 1.5.
  // The second jumps to 0.5 as soon as Play is called.
  const Case cases[] = {{{0.0f, 0.0f, 0.0f}, {1.5f, 1.5f, 1.0f}},
                        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}};
  for (const Case& c : cases) {
    ScaleAnimation scale;
    scale.startScale = c.startScale;
    scale.scale = {2.0f, 2.0f, 2.0f};
    scale.time = 0.1f;
    engine::Transform& t = Object("s");
    t.localScale = {1.5f, 1.5f, 1.0f};
    scale.Play(&t);
    EXPECT_EQ(t.localScale, c.expectedAtOnce);
    Run(0.2f);
    EXPECT_EQ(t.localScale, scale.scale);
  }
}

TEST_F(ProgramAnimationTest, AJumpHopsAndSettlesWhereItBegan) {
  JumpAnimation jump;
  jump.target = {0.0f, 0.5f, 0.0f};
  jump.duration = 0.4f;
  engine::Transform& t = Object("box", {1.0f, 1.0f, 0.0f});
  jump.Play(&t);
  Run(0.1f);
  EXPECT_GT(t.localPosition.y, 1.0f);
  Run(0.4f);
  EXPECT_EQ(t.localPosition, (engine::Vector3{1.0f, 1.0f, 0.0f}));
}

TEST_F(ProgramAnimationTest, ATargetOfTheWrongKindOrNoneDoesNothing) {
  engine::GameObject& ui = scene.CreateObject("panel");
  auto& image = ui.AddComponent<engine::Image>();
  auto& rect = ui.AddComponent<engine::RectTransform>();
  int completed = 0;
  FallAnimation fall;
  fall.height = 1.0f;
  fall.OnComplete = [&] { ++completed; };
  // The image's object does have a transform, but a target given as an image isn't resolved to it,
  // so the fall doesn't start.
  fall.Play(&image);
  fall.Play(AnimationTarget{});
  EXPECT_EQ(ui.transform().localPosition, (engine::Vector3{}));
  // A UI rectangle is a transform too.
  fall.Play(&rect);
  EXPECT_FLOAT_EQ(ui.transform().position().y, 1.0f);
  Run(0.6f);
  // Of the three plays so far one had a usable target. An ignored play doesn't report completion.
  EXPECT_EQ(completed, 1);

  engine::GameObject detached("outside");
  fall.Play(&detached.transform());  // not in a scene: no tweens to run it
  EXPECT_EQ(detached.transform().localPosition, (engine::Vector3{}));
}

TEST_F(ProgramAnimationTest, AJumpOutPopsOutOfNothingAlongItsArcAndLandsWhereItBegan) {
  // One run waits until 0.1 s, reaches its top at 0.3 and lands at 0.6. The second run starts 0.05
  // s later and lands at 0.65.
  JumpOutAnimation pop;
  pop.delay = 0.1f;
  pop.ascendTime = 0.2f;
  pop.descendTime = 0.3f;
  // A position and not an offset: the object at y = 1 peaks at 3, not at 4.
  pop.highestPosition = {1.0f, 3.0f, 0.0f};
  engine::Transform& a = Object("a", {1.0f, 1.0f, 0.0f});
  engine::Transform& b = Object("b", {-2.0f, 0.0f, 0.0f});
  pop.Play(&a);
  // Shrunk to nothing right away, so it stays invisible through the delay.
  EXPECT_EQ(a.localScale, (engine::Vector3{}));
  Run(0.05f);
  pop.Play(&b);  // a second run lands on its own start, not on the first one's
  // The asset's field now holds the second run's start, yet the first object still lands on its
  // own, so each run must keep a start of its own.
  EXPECT_EQ(pop.startPosition, (engine::Vector3{-2.0f, 0.0f, 0.0f}));
  Run(0.03f);
  EXPECT_EQ(a.localPosition, (engine::Vector3{1.0f, 1.0f, 0.0f}));  // still waiting
  EXPECT_EQ(a.localScale, (engine::Vector3{}));
  Run(0.22f);
  EXPECT_NEAR(a.localPosition.y, 3.0f, 0.02f);  // about the top of the arc
  EXPECT_GT(a.localScale.x, 0.5f);
  Run(0.35f);
  EXPECT_EQ(a.localPosition, (engine::Vector3{1.0f, 1.0f, 0.0f}));
  EXPECT_EQ(a.localScale, (engine::Vector3{1.5f, 1.5f, 1.5f}));
  Run(0.1f);
  EXPECT_EQ(b.localPosition, (engine::Vector3{-2.0f, 0.0f, 0.0f}));
  EXPECT_EQ(b.localScale, (engine::Vector3{1.5f, 1.5f, 1.5f}));
}

TEST_F(ProgramAnimationTest, AColorBlinkGoesThereAndBackItsLoopsAndEndsOnTheStartColour) {
  const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
  const engine::Color blue{0.0f, 0.0f, 1.0f, 1.0f};
  ColorBlinkAnimation blink;
  blink.endColor = red;
  blink.duration = 0.1f;
  // A loop is there and back, so two loops make four legs of 0.1 s each and end on the start
  // colour.
  blink.loops = 2;
  engine::Image& image = Picture("icon");
  image.color = blue;
  blink.Play(&image);
  EXPECT_EQ(blink.startColor, blue);
  const engine::Color expected[] = {red, blue, red, blue};
  for (const engine::Color& c : expected) {
    Run(0.1f);
    EXPECT_TRUE(Near(image.color, c));
  }
  Run(0.5f);
  EXPECT_TRUE(Near(image.color, blue));
  EXPECT_FALSE(blink.sequence.IsActive());
}

TEST_F(ProgramAnimationTest, OneBlinkAssetBlinksOneImageAtATime) {
  ColorBlinkAnimation blink;
  blink.endColor = {0.0f, 0.0f, 0.0f, 1.0f};
  blink.duration = 0.2f;
  blink.loops = -1;
  engine::Image& first = Picture("first");
  engine::Image& second = Picture("second");
  blink.Play(&first);
  Run(0.1f);
  // Half of a 0.2 s leg from white towards black. Playing the asset on another image stops this
  // one here and doesn't restore its colour.
  const engine::Color midway = first.color;
  EXPECT_FALSE(Near(midway, engine::Color::White()));
  blink.Play(&second);
  Run(1.0f);
  EXPECT_TRUE(Near(first.color, midway));  // stopped where it was
  EXPECT_TRUE(blink.sequence.IsActive());  // the second blinks without end
  const engine::Color now = second.color;
  // A further half leg, so an image that is still blinking must have changed colour.
  Run(0.1f);
  EXPECT_FALSE(Near(second.color, now));
}

TEST_F(ProgramAnimationTest, AVerticalHideSlidesAPanelOutByItsOwnHeight) {
  // The distance is the panel's own height, 300 here; reverse turns its sign to slide the other
  // way.
  for (const bool reverse : {false, true}) {
    RectTransformVerticalHide hide;
    hide.reverse = reverse;
    hide.duration = 0.25f;
    int completed = 0;
    hide.OnComplete = [&] { ++completed; };
    engine::RectTransform& panel = Panel("panel", 300.0f);
    hide.Play(&panel);
    Run(0.1f);
    EXPECT_EQ(completed, 0);
    Run(0.2f);
    EXPECT_FLOAT_EQ(panel.anchoredPosition().y, reverse ? -300.0f : 300.0f);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(ProgramAnimationTest, AVerticalSlideEasesInAndOutToItsTarget) {
  RectTransformVerticalAnimation slide;
  slide.targetPosition = 120.0f;
  slide.duration = 0.4f;
  int completed = 0;
  slide.OnComplete = [&] { ++completed; };
  engine::RectTransform& panel = Panel("panel", 200.0f);
  // Given as the object's transform, a UI object is still its rectangle.
  slide.Play(&panel.transform());
  Run(0.1f);
  const float early = panel.anchoredPosition().y;
  Run(0.1f);
  const float half = panel.anchoredPosition().y;
  // At a quarter of the time a steady slide would be at 30. The limit is half of that, 15, while
  // the halfway point is still 60 because the easing is symmetric.
  EXPECT_LT(early, 0.25f * 120.0f * 0.5f);  // a slow start
  EXPECT_NEAR(half, 60.0f, 1.0f);
  Run(0.25f);
  EXPECT_FLOAT_EQ(panel.anchoredPosition().y, 120.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(ProgramAnimationTest, TheVerticalKindsAndTheBlinkIgnoreTargetsOfOtherKinds) {
  int completed = 0;
  RectTransformVerticalHide hide;
  hide.duration = 0.1f;
  hide.OnComplete = [&] { ++completed; };
  RectTransformVerticalAnimation slide;
  slide.targetPosition = 50.0f;
  slide.duration = 0.1f;
  slide.OnComplete = [&] { ++completed; };
  ColorBlinkAnimation blink;
  blink.duration = 0.1f;
  engine::Transform& plain = Object("plain", {0.0f, 7.0f, 0.0f});
  hide.Play(&plain);
  slide.Play(&plain);
  blink.Play(&plain);
  engine::Image& image = Picture("image");
  hide.Play(&image);
  slide.Play(AnimationTarget{});
  Run(0.5f);
  EXPECT_EQ(plain.localPosition, (engine::Vector3{0.0f, 7.0f, 0.0f}));
  // A refused target doesn't call OnComplete, so code that waits for the callback must pass a
  // target of the right kind.
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(app.tweens().ActiveCount(), 0u);
}

TEST_F(ProgramAnimationTest, AYoyoScalesOnceOrBreathesWithoutEnd) {
  for (const bool loop : {false, true}) {
    YoyoScaleAnimation yoyo;
    yoyo.scale = {1.2f, 1.2f, 1.0f};
    yoyo.duration = 0.5f;
    yoyo.loop = loop;
    engine::Transform& t = Object("y");
    yoyo.Play(&t);
    // Just past one 0.5 s leg: the looping kind has started back down and is slightly under 1.2,
    // while the single one rests at 1.2.
    Run(0.55f);
    EXPECT_NEAR(t.localScale.x, loop ? 1.19f : 1.2f, 0.02f);
    Run(0.45f);  // a second half-second: back to where it began, or still at the end
    EXPECT_NEAR(t.localScale.x, loop ? 1.0f : 1.2f, 0.01f) << loop;
    EXPECT_EQ(app.tweens().IsTweening(&t), loop);
  }
}

}  // namespace
