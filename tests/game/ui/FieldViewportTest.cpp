// What the HUD leaves the field: the safe area less the banner and the HUD's bands (portrait) or
// columns (landscape), less a margin, in screen pixels.
#include "game/ui/FieldViewport.h"

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/ui/Canvas.h"
#include "game/ui/HeaderFitter.h"

using namespace game;

namespace {

using ui_test::HudFixture;

// Insets and the expected area are in screen pixels, with the area's y measured from the bottom
// edge.
struct Case {
  const char* what;
  int width, height;
  float left, top, right, bottom;  // insets
  bool banner;                     // 50 pixels high
  engine::Rect area;
};

// Builds a header and a viewport for one screen shape. The HUD sizes are in canvas units, so their
// share in pixels depends on the canvas scale.
struct ViewportFixture {
  explicit ViewportFixture(const Case& c, float bannerPixels = 50.0f) {
    f.screen.SetSize(c.width, c.height);
    f.screen.SetSafeAreaInsets(c.left, c.top, c.right, c.bottom);
    auto o = HudFixture::UiObject("Header", {0.0f, 250.0f});
    // The height is captured by value because the callback is called after the constructor's
    // parameter is gone.
    o->AddComponent<HeaderFitter>().bannerHeight = [bannerPixels] { return bannerPixels; };
    header = &f.Add<HeaderFitter>(std::move(o));
    auto v = HudFixture::UiObject("Viewport", {});
    v->AddComponent<FieldViewport>();
    viewport = &f.Add<FieldViewport>(std::move(v));
    viewport->headerHeight = 250.0f;
    viewport->footerHeight = 330.0f;
    viewport->leftWidth = 684.0f;
    viewport->rightWidth = 424.0f;
    viewport->margin = 10.0f;
    viewport->canvas = f.Canvas().GetComponent<engine::Canvas>();
    viewport->header = header;
    // Added pieces run their Start on the next frame, so this frame comes before the banner event.
    f.Frame();
    if (c.banner) {
      f.bus->TriggerEvent(GameEvent::BANNER_SHOWN);
    }
  }

  HudFixture f;
  HeaderFitter* header = nullptr;
  FieldViewport* viewport = nullptr;
};

// In portrait the scale of 0.5 makes the header 125, the footer 165 and the margin 5 pixels: y =
// 165 + 5 = 170 and height = 960 - 125 - 165 - 10 = 660. With insets and the banner, y = 30 + 165
// + 5 = 200 and height = 660 - 40 - 30 - 50 = 540; the banner comes off the top, so it does not
// move y.
TEST(FieldViewportTest, TheFieldGetsWhatTheHudAndTheBannerLeaveOfTheSafeArea) {
  // 540 x 960 shows 0.5 pixels per canvas unit; 1920 x 1080 (landscape, the height matched)
  // 0.5625.
  const Case cases[] = {
      {"portrait: between the header and the footer",
       540,
       960,
       0,
       0,
       0,
       0,
       false,
       {5.0f, 170.0f, 530.0f, 660.0f}},
      {"portrait with insets and the banner",
       540,
       960,
       0,
       40,
       0,
       30,
       true,
       {5.0f, 200.0f, 530.0f, 540.0f}},
      {"landscape: between the columns, the whole height",
       1920,
       1080,
       0,
       0,
       0,
       0,
       false,
       {390.375f, 5.625f, 1285.5f, 1068.75f}},
      {"landscape with side notches and the banner",
       1920,
       1080,
       90,
       0,
       60,
       40,
       true,
       {480.375f, 45.625f, 1135.5f, 978.75f}},
  };
  // In landscape the left column takes 684 * 0.5625 = 384.75 pixels and the margin 5.625, so x =
  // 390.375. The right column takes 238.5, which leaves 1920 - 384.75 - 238.5 - 11.25 = 1285.5.
  // Side notches of 90 and 60 shift x by 90 and narrow the width by 150.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewportFixture v(c);
    engine::Rect area;
    ASSERT_TRUE(v.viewport->FreeArea(area));
    EXPECT_NEAR(area.x, c.area.x, 1e-2f);
    EXPECT_NEAR(area.y, c.area.y, 1e-2f);
    EXPECT_NEAR(area.width, c.area.width, 1e-2f);
    EXPECT_NEAR(area.height, c.area.height, 1e-2f);
  }
}

TEST(FieldViewportTest, NoRoomLeftIsNoArea) {
  // A banner as high as the screen leaves nothing.
  ViewportFixture v({"all banner", 540, 960, 0, 0, 0, 0, true, {}}, 960.0f);
  // Filled with recognisable values to show that a failed call leaves the caller's rectangle
  // untouched.
  engine::Rect area{1.0f, 2.0f, 3.0f, 4.0f};
  EXPECT_FALSE(v.viewport->FreeArea(area));
  EXPECT_EQ(area, (engine::Rect{1.0f, 2.0f, 3.0f, 4.0f}));
}

}  // namespace
