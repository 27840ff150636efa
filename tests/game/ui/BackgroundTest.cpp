#include "game/field/CameraLerp.h"
#include "game/ui/Background.h"

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace game;

namespace {

using ui_test::HudFixture;

constexpr float kSize = 4.0f;  // the camera's orthographic size
// The view on the 540 x 960 screen: 2 × 4 units high, 8 × 540 / 960 wide.
constexpr float kViewHeight = 2.0f * kSize;
constexpr float kViewWidth = kViewHeight * 540.0f / 960.0f;

// A background under a camera, as the HUD places it.
struct BackgroundFixture {
  BackgroundFixture(FitType fit, engine::Vector2 spriteUnits) {
    // The scene's main camera, held at one size: the field's framing glide is not under test.
    camera = engine::Camera::Main(*f.scene);
    camera->gameObject().GetComponent<CameraLerp>()->SetEnabled(false);
    camera->orthographicSize = kSize;
    auto o = std::make_unique<engine::GameObject>("Background");
    renderer = &o->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::Make("background", static_cast<int>(spriteUnits.x * 100.0f),
                                            static_cast<int>(spriteUnits.y * 100.0f));
    o->AddComponent<Background>().fitType = fit;
    background = o->GetComponent<Background>();
    camera->gameObject().AddChild(std::move(o));
  }
  engine::Vector3 Scale() const { return background->transform().localScale; }

  HudFixture f;
  engine::Camera* camera = nullptr;
  engine::SpriteRenderer* renderer = nullptr;
  Background* background = nullptr;
};

TEST(BackgroundTest, EachFitScalesTheSpriteByItsRule) {
  struct Case {
    engine::Vector2 sprite;
    FitType fit;
    float x, y;
  };
  const Case cases[] = {
      // Twice the view both ways: half size, whatever the rule.
      {{2.0f * kViewWidth, 2.0f * kViewHeight}, FitType::width, 0.5f, 0.5f},
      {{2.0f * kViewWidth, 2.0f * kViewHeight}, FitType::height, 0.5f, 0.5f},
      {{2.0f * kViewWidth, 2.0f * kViewHeight}, FitType::stretch, 0.5f, 0.5f},
      // Twice as wide as the view, as high: sx = 0.5, sy = 1.
      {{2.0f * kViewWidth, kViewHeight}, FitType::width, 0.5f, 0.5f},
      {{2.0f * kViewWidth, kViewHeight}, FitType::height, 1.0f, 1.0f},
      {{2.0f * kViewWidth, kViewHeight}, FitType::stretch, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    BackgroundFixture b(c.fit, c.sprite);
    EXPECT_NEAR(b.Scale().x, c.x, 1e-3) << static_cast<int>(c.fit);
    EXPECT_NEAR(b.Scale().y, c.y, 1e-3) << static_cast<int>(c.fit);
    EXPECT_FLOAT_EQ(b.Scale().z, 1.0f);
    // Fitting by width may leave the height short, so it is exempt: the sprite twice as wide as
    // the view shrinks to 0.5 and covers 4 of the 8 units of height.
    if (c.fit != FitType::width) {
      // The view is covered.
      const engine::Rect shown = b.renderer->bounds();
      EXPECT_GE(shown.width, kViewWidth - 1e-3f);
      EXPECT_GE(shown.height, kViewHeight - 1e-3f);
    }
  }
}

TEST(BackgroundTest, ItRefitsWhenTheCameraZoomsAndWhenTheScreenTurns) {
  BackgroundFixture b(FitType::height, {kViewWidth, kViewHeight});
  EXPECT_NEAR(b.Scale().y, 1.0f, 1e-4);
  // The view grows from 8 to 16 units high while the sprite stays 8 high, hence a scale of 2.
  b.camera->orthographicSize = 2.0f * kSize;
  b.f.bus->TriggerEvent(GameEvent::CAMERA_RESIZE);
  EXPECT_NEAR(b.Scale().y, 2.0f, 1e-4);

  // Landscape 960 x 540: the view is 16 high and 16 × 960 / 540 wide, so the width rules.
  b.f.screen.SetSize(960, 540);
  b.f.bus->TriggerEvent(GameEvent::SCREEN_RESIZED);
  // About 28.4 units of view over a sprite 4.5 wide gives 6.3. The height needs just 16 / 8 = 2,
  // so the height fit takes the larger scale and leaves no gap at the sides.
  const float sx = 2.0f * 2.0f * kSize / 540.0f * 960.0f / kViewWidth;
  EXPECT_NEAR(b.Scale().x, sx, 1e-3);
  EXPECT_NEAR(b.Scale().y, sx, 1e-3);
}

TEST(BackgroundTest, ACameraThatJumpsWithoutAnEventIsFollowedByTheEndOfTheFrame) {
  BackgroundFixture b(FitType::height, {kViewWidth, kViewHeight});
  // This frame gets start-up out of the way, so the later refit has to come from the second frame.
  b.f.Frame();
  b.camera->orthographicSize = 3.0f * kSize;  // an instant framing raises no resize event
  b.f.Frame();
  EXPECT_NEAR(b.Scale().y, 3.0f, 1e-4);
}

TEST(BackgroundTest, WithoutAPictureItStaysAtScaleOne) {
  BackgroundFixture b(FitType::height, {kViewWidth, kViewHeight});
  b.renderer->sprite = nullptr;
  // A scale other than one is planted first, so the check shows that the refit resets it.
  b.background->transform().localScale = {3.0f, 3.0f, 1.0f};
  b.f.bus->TriggerEvent(GameEvent::SCREEN_RESIZED);
  EXPECT_EQ(b.Scale(), engine::Vector3::One());
}

}  // namespace
