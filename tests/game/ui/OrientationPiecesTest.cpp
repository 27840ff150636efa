// The HUD pieces that change with the orientation, and the panels that stretch up to a width.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/ui/OrientationChange.h"
#include "game/ui/StretchWithMaxWidth.h"
#include "game/ui/UIScaler.h"

using namespace game;

namespace {

using ui_test::HudFixture;

// One of each piece that depends on the orientation, with values that differ between portrait and
// landscape so a wrong choice shows. The two sprites are initialised before the constructor body
// hands them to the component.
struct Pieces {
  explicit Pieces(SKINS skin = SKINS::LUMENTA) : f(skin) {
    auto a = HudFixture::UiObject("EnableOnOrientationChange");
    auto& e = a->AddComponent<EnableOnOrientationChange>();
    e.showOnPortrait = true;
    e.showOnLandscape = false;
    enable = &f.Add<EnableOnOrientationChange>(std::move(a));

    auto b = HudFixture::UiObject("MoveOnOrientationChange");
    // Matches neither of the two positions set below, which lets a test tell an untouched piece
    // from a placed one.
    b->transform().localPosition = {5.0f, 5.0f, 0.0f};
    auto& m = b->AddComponent<MoveOnOrientationChange>();
    m.positionVertical = {0.0f, 165.0f};
    m.positionHorizontal = {1050.0f, 860.0f};
    move = &f.Add<MoveOnOrientationChange>(std::move(b));

    auto c = HudFixture::UiObject("ReplaceSpriteOnOrientationChange");
    c->AddComponent<engine::Image>();
    auto& r = c->AddComponent<ReplaceSpriteOnOrientationChange>();
    r.verticalSprite = tall;
    r.horizontalSprite = wide;
    replace = &f.Add<ReplaceSpriteOnOrientationChange>(std::move(c));

    auto d = HudFixture::UiObject("UIScaler");
    auto& s = d->AddComponent<UIScaler>();
    s.vecticalScale = {1.0f, 1.0f, 1.0f};
    s.horizontalScale = {0.8f, 0.8f, 1.0f};
    scaler = &f.Add<UIScaler>(std::move(d));
    f.Frame();
  }

  // The size is set before the event goes out, because the pieces respond during the event itself;
  // the tests read them straight after, without a frame in between.
  void Resize(int width, int height) {
    f.screen.SetSize(width, height);
    f.bus->TriggerEvent(GameEvent::SCREEN_RESIZED);
  }

  std::shared_ptr<const engine::Sprite> tall = engine::Sprite::Make("panel_tall", 10, 20);
  std::shared_ptr<const engine::Sprite> wide = engine::Sprite::Make("panel_wide", 20, 10);
  HudFixture f;
  EnableOnOrientationChange* enable = nullptr;
  MoveOnOrientationChange* move = nullptr;
  ReplaceSpriteOnOrientationChange* replace = nullptr;
  UIScaler* scaler = nullptr;
};

TEST(OrientationPiecesTest, EachPieceTakesTheShapeOfTheOrientation) {
  Pieces p;
  // They wait for the first resize event (the scaler applies itself at start).
  EXPECT_EQ(p.move->rectTransform->anchoredPosition(), (engine::Vector2{5.0f, 5.0f}));
  EXPECT_EQ(p.replace->image->sprite, nullptr);
  EXPECT_EQ(p.scaler->transform().localScale, engine::Vector3::One());

  struct Case {
    int width, height;
    bool landscape;
  };
  // Landscape means strictly wider than tall. The square 1080x1080 counts as portrait, and one
  // more pixel of width turns it to landscape.
  const Case cases[] = {
      {1920, 1080, true}, {540, 960, false}, {1080, 1080, false}, {1081, 1080, true}};
  for (const Case& c : cases) {
    p.Resize(c.width, c.height);
    EXPECT_EQ(p.enable->gameObject().activeSelf(), !c.landscape) << c.width << "x" << c.height;
    EXPECT_EQ(p.move->rectTransform->anchoredPosition(),
              c.landscape ? (engine::Vector2{1050.0f, 860.0f}) : (engine::Vector2{0.0f, 165.0f}));
    EXPECT_EQ(p.replace->image->sprite, c.landscape ? p.wide : p.tall);
    EXPECT_EQ(p.scaler->transform().localScale,
              c.landscape ? (engine::Vector3{0.8f, 0.8f, 1.0f}) : engine::Vector3::One());
  }
}

// A panel with a maximum width of 800 inside a parent row. The panel goes in as the row's child,
// with its scale and limit already set, so the width is settled by the first frame.
struct StretchFixture {
  StretchFixture(SKINS skin, float parentWidth, float ownScaleX) : f(skin) {
    auto parent = HudFixture::UiObject("Row", {parentWidth, 250.0f});
    auto panel = HudFixture::UiObject("Panel", {300.0f, 120.0f});
    panel->transform().localScale = {ownScaleX, 1.0f, 1.0f};
    panel->AddComponent<StretchWithMaxWidth>().maxWidth = 800.0f;
    // Fetched before the objects are moved into the scene; the rectangles themselves stay where
    // they are, so the pointers remain good.
    rect = panel->GetComponent<engine::RectTransform>();
    parentRect = parent->GetComponent<engine::RectTransform>();
    parent->AddChild(std::move(panel));
    f.Add<engine::RectTransform>(std::move(parent));
    f.Frame();
  }

  HudFixture f;
  engine::RectTransform* rect = nullptr;
  engine::RectTransform* parentRect = nullptr;
};

TEST(OrientationPiecesTest, APanelStretchesToItsParentUpToItsMaxWidth) {
  struct Case {
    SKINS skin;
    float parentWidth, scaleX, width;
  };
  // The width is the smaller of the parent's width and 800. The second edition then divides it by
  // the panel's own x scale. The limit comes before the division: 1000 at scale 2 gives 800 / 2 =
  // 400 and not 1000 / 2 = 500, while 600 at scale 1.5 gives 400.
  const Case cases[] = {
      {SKINS::LUMENTA, 1000.0f, 2.0f, 800.0f},   // the scale counts in the second edition only
      {SKINS::LUMENTA, 600.0f, 1.0f, 600.0f},    //
      {SKINS::BRIMVALE, 1000.0f, 2.0f, 400.0f},  // 800 on screen
      {SKINS::BRIMVALE, 600.0f, 1.5f, 400.0f},
  };
  for (const Case& c : cases) {
    StretchFixture s(c.skin, c.parentWidth, c.scaleX);
    EXPECT_FLOAT_EQ(s.rect->width(), c.width) << c.parentWidth;
    // Stretching leaves the height as it was set.
    EXPECT_FLOAT_EQ(s.rect->height(), 120.0f);
  }
}

TEST(OrientationPiecesTest, APanelFollowsItsParentOnResize) {
  StretchFixture s(SKINS::LUMENTA, 700.0f, 1.0f);
  s.parentRect->sizeDelta.x = 1200.0f;
  // Widening the parent does nothing by itself; the panel measures again on the resize event,
  // where 1200 is cut to 800.
  EXPECT_FLOAT_EQ(s.rect->width(), 700.0f);
  s.f.bus->TriggerEvent(GameEvent::SCREEN_RESIZED);
  EXPECT_FLOAT_EQ(s.rect->width(), 800.0f);
}

}  // namespace

namespace {

TEST(OrientationPiecesTest, AReshapedRectangleMovesToItsEdgeAtOnceAndBack) {
  HudFixture f;
  // Set before the object joins the scene, so its first layout is already the landscape one.
  f.screen.SetSize(1920, 1080);
  auto o = HudFixture::UiObject("Column", {1080.0f, 250.0f});
  auto& shape = o->AddComponent<ReshapeOnOrientationChange>();
  // Portrait anchors span the parent's whole top edge and add no width, giving a full-width band
  // 250 units high. In landscape both anchors sit on the top-left corner, so the size is the plain
  // 660 by 600, set 24 units in from the left.
  shape.portrait = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {}, {0.0f, 250.0f}};
  shape.landscape = {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, 0.0f}, {660.0f, 600.0f}};
  ReshapeOnOrientationChange& reshape = f.Add<ReshapeOnOrientationChange>(std::move(o));
  f.Frame();
  // Already on the first frame, before any resize event: a column at the top-left corner.
  const engine::Rect column = reshape.rectTransform->WorldRect();
  // Screen pixels per layout unit, 0.5625. The column is thus 13.5 pixels from the left, 371.25
  // wide and 337.5 high.
  const float pixels = 1080.0f / 1920.0f;
  EXPECT_NEAR(column.x, 24.0f * pixels, 1e-2f);
  // World y grows upwards, so the top edge is y plus height, and it touches the top of the screen.
  EXPECT_NEAR(column.y + column.height, 1080.0f, 1e-2f);
  EXPECT_NEAR(column.width, 660.0f * pixels, 1e-2f);
  EXPECT_NEAR(column.height, 600.0f * pixels, 1e-2f);

  f.screen.SetSize(540, 960);
  f.bus->TriggerEvent(GameEvent::SCREEN_RESIZED);
  const engine::Rect band = reshape.rectTransform->WorldRect();
  EXPECT_NEAR(band.x, 0.0f, 1e-2f);
  EXPECT_NEAR(band.width, 540.0f, 1e-2f);
  EXPECT_NEAR(band.y + band.height, 960.0f, 1e-2f);
  // At 540x960 a unit is half a pixel (960 / 1920), so 250 units become 125.
  EXPECT_NEAR(band.height, 125.0f, 1e-2f);
}

}  // namespace
