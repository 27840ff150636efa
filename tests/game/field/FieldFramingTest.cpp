/*
 * Checks the camera framing that fits a world rectangle into a pixel area of the screen. Each
 * result is turned back into screen pixels by OnScreen and compared with the area, so the tests
 * hold for any formula that gives the same picture.
 */
#include "game/field/FieldFraming.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;

namespace {

struct Case {
  const char* what;
  engine::Rect world;  // world units
  engine::Rect area;   // screen pixels
  engine::Vector2 screen;
};

// Where a world point shows with that framing (what an orthographic camera does).
engine::Vector2 OnScreen(const FieldFrame& f, engine::Vector2 screen, float x, float y) {
  // The orthographic size is half the view's height in world units. On a screen 960 pixels high, a
  // size of 6.4 shows 12.8 units at 75 pixels each.
  const float pixelsPerUnit = screen.y / (2.0f * f.orthographicSize);
  return {(x - f.centre.x) * pixelsPerUnit + screen.x * 0.5f,
          (y - f.centre.y) * pixelsPerUnit + screen.y * 0.5f};
}

TEST(FieldFramingTest, TheRectangleFillsTheAreaOnOneSideCentredOnWholePixels) {
  const Case cases[] = {
      {"tall field, area between a header and a footer",
       {0, -8, 6, 8},
       {8, 170, 524, 600},
       {540, 960}},
      {"wide area beside two columns", {-0.5f, -7.5f, 6, 8}, {420, 10, 500, 660}, {1280, 720}},
      {"area off the screen's centre", {2, 3, 3, 5}, {0, 300, 400, 500}, {400, 1000}},
      {"4k screen", {0, -8, 6, 8}, {900, 20, 2000, 2000}, {3840, 2160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldFrame f;
    ASSERT_TRUE(FieldFrame::InArea(c.world, c.area, c.screen, f));
    const float pixelsPerUnit = c.screen.y / (2.0f * f.orthographicSize);
    EXPECT_NEAR(pixelsPerUnit, std::round(pixelsPerUnit), 1e-3f);
    // As large as whole pixels allow: one more per unit would not fit.
    const float fit = std::min(c.area.width / c.world.width, c.area.height / c.world.height);
    EXPECT_LE(pixelsPerUnit, fit + 1e-3f);
    EXPECT_GT(pixelsPerUnit + 1.0f, fit);
    const engine::Vector2 lo = OnScreen(f, c.screen, c.world.x, c.world.y);
    const engine::Vector2 hi =
        OnScreen(f, c.screen, c.world.x + c.world.width, c.world.y + c.world.height);
    EXPECT_GE(lo.x, c.area.x - 0.5f);
    EXPECT_GE(lo.y, c.area.y - 0.5f);
    EXPECT_LE(hi.x, c.area.x + c.area.width + 0.5f);
    EXPECT_LE(hi.y, c.area.y + c.area.height + 0.5f);
    // Centred in the area, its corner (and so every tile edge) on a pixel edge.
    const engine::Vector2 centre = c.area.Center();
    // Moving the corner onto a pixel edge can shift the centre by up to half a pixel, hence the
    // tolerance.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, centre.x, 0.51f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, centre.y, 0.51f);
    EXPECT_NEAR(lo.x, std::round(lo.x), 1e-2f);
    EXPECT_NEAR(lo.y, std::round(lo.y), 1e-2f);
  }
}

// At 2.5 pixels per unit, rounding down to 2 would lose a fifth of the size, so the fraction
// stays.
TEST(FieldFramingTest, ATinyScaleIsKeptAsItIs) {
  FieldFrame f;
  ASSERT_TRUE(FieldFrame::InArea({0, 0, 100, 100}, {0, 0, 300, 300}, {300, 300}, f));
  EXPECT_FLOAT_EQ(300.0f / (2.0f * f.orthographicSize), 3.0f);
  ASSERT_TRUE(FieldFrame::InArea({0, 0, 100, 100}, {0, 0, 250, 250}, {250, 250}, f));
  EXPECT_FLOAT_EQ(250.0f / (2.0f * f.orthographicSize), 2.5f);
}

// A zero side in the world, the area or the screen would end in a division by zero or an empty
// view. InArea returns false and keeps the caller's size.
TEST(FieldFramingTest, NothingToFrameOrNoRoomLeavesTheFramingAlone) {
  FieldFrame f;
  f.orthographicSize = 7.0f;
  EXPECT_FALSE(FieldFrame::InArea({0, 0, 0, 4}, {0, 0, 100, 100}, {100, 100}, f));
  EXPECT_FALSE(FieldFrame::InArea({0, 0, 4, 4}, {0, 0, 100, 0}, {100, 100}, f));
  EXPECT_FALSE(FieldFrame::InArea({0, 0, 4, 4}, {0, 0, 100, 100}, {0, 100}, f));
  EXPECT_EQ(f.orthographicSize, 7.0f);
}

}  // namespace
