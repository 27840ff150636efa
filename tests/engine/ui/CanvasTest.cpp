/*
 * Canvas scaling is checked first as plain arithmetic on a CanvasScaler, then on canvases living
 * in a scene. The scale factor turns canvas units into pixels, so the root size is the screen size
 * divided by it. Later tests cover a scene with no screen bound and a canvas nested inside
 * another.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine {
namespace {

using ui_test::UiScene;

struct ScaleCase {
  int width;
  int height;
  float match;
  bool shorterSide;
  float expected;
};

// Both ratios are taken against 1080 × 1920 and blended as powers: (width / 1080)^(1 - match) ×
// (height / 1920)^match. At 1920 × 1080 that is 1.778 for match 0 and 0.5625 for match 1. With
// matchShorterSide the match value is ignored: 1080 × 2400 gives 1 although match 1 alone would
// give 1.25.
TEST(CanvasScaler, ScaleFactorBlendsWidthAndHeightOnALogScale) {
  const ScaleCase cases[] = {
      {1080, 1920, 0.0f, false, 1.0f},
      {540, 960, 0.0f, false, 0.5f},  // same shape as the reference: any match gives 0.5
      {540, 960, 1.0f, false, 0.5f},
      {1920, 1080, 0.0f, false, 1920.0f / 1080.0f},
      {1920, 1080, 1.0f, false, 1080.0f / 1920.0f},
      {1920, 1080, 0.5f, false, 1.0f},              // sqrt(16/9 × 9/16)
      {1920, 1080, 0.0f, true, 1080.0f / 1920.0f},  // landscape: height is the shorter side
      {1080, 2400, 1.0f, true, 1.0f},               // portrait: width
      {1000, 1000, 1.0f, true, 1000.0f / 1080.0f},  // square counts as portrait
      {540, 960, 7.0f, false, 0.5f},                // match clamped to 0..1
      {1920, 1080, -3.0f, false, 1920.0f / 1080.0f},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match
                                    << (c.shorterSide ? " shorter side" : ""));
    CanvasScaler scaler;
    scaler.match = c.match;
    scaler.matchShorterSide = c.shorterSide;
    EXPECT_NEAR(scaler.ScaleFactor(Screen(c.width, c.height)), c.expected, 1e-5f);
  }
}

TEST(Canvas, RootSizeIsTheScreenInCanvasUnitsAndPixelRectTheScreen) {
  UiScene ui;
  Canvas& canvas = ui.MakeCanvas("Hud");
  ui.scene.Start();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(canvas.rootSize().x, 1080.0f);
  EXPECT_FLOAT_EQ(canvas.rootSize().y, 1920.0f);
  EXPECT_EQ(canvas.pixelRect(), (Rect{0, 0, 540, 960}));

  // Nothing is called on the canvas after the resize, so its sizes must follow the screen when
  // they are read. The scale stays 540 / 1080 = 0.5, and 1170 / 0.5 gives 2340 units.
  ui.screen.SetSize(540, 1170);  // a taller phone: width matched, more height
  EXPECT_FLOAT_EQ(canvas.rootSize().x, 1080.0f);
  EXPECT_FLOAT_EQ(canvas.rootSize().y, 2340.0f);
  EXPECT_FLOAT_EQ(canvas.pixelRect().height, 1170.0f);
}

TEST(Canvas, WithoutAScreenItLaysOutAtItsReferenceResolution) {
  // The scene is built by hand because UiScene would bind a screen. The app is declared first so
  // that it outlives the scene that refers to it.
  App app;
  Scene scene(app, 1, "t");
  GameObject& o = scene.CreateObject("Hud");
  Canvas& canvas = o.AddComponent<Canvas>();
  canvas.scaler.referenceResolution = {800, 600};
  scene.Start();
  EXPECT_EQ(canvas.screen(), nullptr);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
  EXPECT_EQ(canvas.pixelRect(), (Rect{0, 0, 800, 600}));
}

TEST(Canvas, NestedCanvasesBelongToTheirRoot) {
  UiScene ui;
  Canvas& root = ui.MakeCanvas("Hud");
  RectTransform& panel = UiScene::MakeRect(root.gameObject(), "Panel", {}, {200, 200});
  Canvas& nested = panel.gameObject().AddComponent<Canvas>();
  GameObject& deep = panel.gameObject().CreateChild("Deep");
  ui.scene.Start();

  EXPECT_TRUE(root.isRootCanvas());
  EXPECT_FALSE(nested.isRootCanvas());
  EXPECT_EQ(nested.rootCanvas(), &root);
  // The lookup stops at the nearest canvas above the object, which is the nested one and not the
  // root.
  EXPECT_EQ(Canvas::Of(deep), &nested);
  // The screen was bound once for the scene, and the nested canvas reports that same one.
  EXPECT_EQ(nested.screen(), &ui.screen);
  // A nested canvas is laid out like any rectangle of its parent, not stretched to the screen.
  EXPECT_FLOAT_EQ(panel.WorldRect().width, 100.0f);
}

}  // namespace
}  // namespace engine
