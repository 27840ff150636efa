#include "game/ui/ProgramAnimation.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct ProgramAnimationTest : ::testing::Test {
  ProgramAnimationTest() { scene.Start(); }

  void Run(float seconds) {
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

  engine::App app;
  engine::Scene scene{app, 1, "animations"};
};

TEST_F(ProgramAnimationTest, AFallLiftsAtOnceAndBouncesBackOntoItsPlace) {
  FallAnimation fall;
  fall.height = 2.0f;
  engine::Transform& t = Object("chest", {4.0f, 1.0f, 0.0f});
  int completed = 0;
  fall.OnComplete = [&] { ++completed; };
  fall.Play(&t);
  EXPECT_FLOAT_EQ(t.position().y, 3.0f);
  EXPECT_FLOAT_EQ(t.position().x, 4.0f);
  float lowest = 3.0f;
  bool roseAgain = false;
  float previous = 3.0f;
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
  fall.Play(&image);
  fall.Play(AnimationTarget{});
  EXPECT_EQ(ui.transform().localPosition, (engine::Vector3{}));
  // A UI rectangle is a transform too.
  fall.Play(&rect);
  EXPECT_FLOAT_EQ(ui.transform().position().y, 1.0f);
  Run(0.6f);
  EXPECT_EQ(completed, 1);

  engine::GameObject detached("outside");
  fall.Play(&detached.transform());  // not in a scene: no tweens to run it
  EXPECT_EQ(detached.transform().localPosition, (engine::Vector3{}));
}

}  // namespace
