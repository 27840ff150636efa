/*
 * Checks the arithmetic that turns draw items into output pixels, without drawing anything. Engine
 * rectangles have y upwards and output rectangles have y downwards; OutputMap converts between
 * them, and the tests for clips, corner radii and world quads share one map, kMap. The tests for
 * fills, nine-slice pieces and radial fans start from rectangles or amounts already in output
 * terms. Most tests are tables whose rows carry a label that is printed on failure.
 */
#include "engine/render/ItemGeometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace engine {

// Both printers must be in the types' own namespace, outside the unnamed one, for the test library
// to find them by argument lookup and print readable rectangles on failure.
std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
  return os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}
std::ostream& operator<<(std::ostream& os, const OutputRect& r) {
  return os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

// A 100 × 200 screen drawn at twice its size: 200 × 400 output pixels, y flipped.
const OutputMap kMap = OutputMap::Of(100, 200, 200.0f, 400.0f);

TEST(OutputMap, FlipsYAndScalesToTheOutput) {
  // The output's y is measured to the rectangle's upper edge: (200 - 20 - 40) × 2 = 280.
  EXPECT_EQ(kMap.ToOutput(Rect{10, 20, 30, 40}), (OutputRect{20, 280, 60, 80}));
  EXPECT_EQ(kMap.ToOutput(0.0f, 0.0f), (Vector2{0.0f, 400.0f}));  // the lower-left corner
  // A screen without pixels maps one to one instead of dividing by zero.
  const OutputMap none = OutputMap::Of(0, 0, 200.0f, 400.0f);
  // At a scale of one the flip remains: 400 - 20 - 40 = 340.
  EXPECT_EQ(none.ToOutput(Rect{10, 20, 30, 40}), (OutputRect{10, 340, 30, 40}));
}

TEST(ClipOf, MaskAndCutFillMeetOnWholePixelsWithinTheOutput) {
  struct Case {
    const char* what;
    std::optional<Rect> mask;  // engine pixels
    std::optional<OutputRect> cut;
    bool clipped;
    PixelRect rect;
  };
  // Edges are rounded, not sizes. The mask at x 10.25 gives edges 20.5 and 80.5, rounded to 21 and
  // 81, so it stays 60 wide; the cut from 10.4 to 40.6 becomes 10 to 41, so 31 wide. Edges are
  // also held to one pixel outside the output, -1 to 201 across, and an empty overlap gets size 0,
  // never a negative one.
  const Case cases[] = {
      {"neither", std::nullopt, std::nullopt, false, {}},
      // Output y counts from the top: a mask at the screen's bottom lands at the output's.
      {"mask", Rect{10, 20, 30, 40}, std::nullopt, true, {20, 280, 60, 80}},
      {"mask on half pixels",
       Rect{10.25f, 20.0f, 30.0f, 40.0f},
       std::nullopt,
       true,
       {21, 280, 60, 80}},
      {"cut", std::nullopt, OutputRect{10.4f, 20.6f, 30.2f, 10.0f}, true, {10, 21, 31, 10}},
      {"mask cut by fill",
       Rect{10, 20, 30, 40},
       OutputRect{0, 300, 50, 200},
       true,
       {20, 300, 30, 60}},
      {"disjoint", Rect{10, 20, 30, 40}, OutputRect{150, 0, 20, 20}, true, {150, 280, 0, 0}},
      {"beyond every edge", Rect{-1000, -1000, 5000, 5000}, std::nullopt, true, {-1, -1, 202, 402}},
      {"right of the output", Rect{150, 20, 30, 40}, std::nullopt, true, {201, 280, 0, 80}},
  };
  for (const Case& c : cases) {
    // The mask's rectangle is passed even when there is none; the flag beside it says whether it
    // counts. A missing cut is a null pointer instead.
    const ItemClip clip =
        ClipOf(c.mask.has_value(), c.mask.value_or(Rect{}), c.cut ? &*c.cut : nullptr, kMap);
    EXPECT_EQ(clip.clipped, c.clipped) << c.what;
    // Without a clip the rectangle has no meaning, so it is not compared.
    if (c.clipped) {
      EXPECT_EQ(clip.rect, c.rect) << c.what;
    }
  }
}

TEST(FillOf, ShowsThePartTheFillSays) {
  using Shape = ImageFill::Shape;
  struct Case {
    const char* what;
    ImageType type;
    FillMethod method;
    float amount;
    Shape shape;
    OutputRect visible;  // of a cut
  };
  const OutputRect dst{10, 20, 200, 100};
  // A quarter of the width is 50, kept at the left edge. A quarter of the height is 25, and it
  // must end at the bottom edge, 20 + 100 = 120, so it starts at y 95.
  const Case cases[] = {
      {"simple ignores its amount", ImageType::Simple, FillMethod::Horizontal, 0.3f, Shape::Whole,
       dst},
      {"filled to one", ImageType::Filled, FillMethod::Horizontal, 1.0f, Shape::Whole, dst},
      {"filled to nothing", ImageType::Filled, FillMethod::Vertical, 0.0f, Shape::Hidden, dst},
      {"horizontal from the left",
       ImageType::Filled,
       FillMethod::Horizontal,
       0.25f,
       Shape::Cut,
       {10, 20, 50, 100}},
      // The output's y grows downwards: a vertical fill rises from the bottom edge.
      {"vertical from the bottom",
       ImageType::Filled,
       FillMethod::Vertical,
       0.25f,
       Shape::Cut,
       {10, 95, 200, 25}},
      {"radial", ImageType::Filled, FillMethod::Radial360, 0.4f, Shape::Radial, dst},
  };
  for (const Case& c : cases) {
    Image image;
    image.type = c.type;
    image.fillMethod = c.method;
    image.SetFillAmount(c.amount);
    const ImageFill fill = FillOf(&image, dst);
    EXPECT_EQ(fill.shape, c.shape) << c.what;
    if (c.shape == Shape::Cut) {
      // Stops the test here if there is no cut, because the next line dereferences it.
      ASSERT_NE(fill.cut(), nullptr) << c.what;
      EXPECT_EQ(*fill.cut(), c.visible) << c.what;
    } else {
      EXPECT_EQ(fill.cut(), nullptr) << c.what;
    }
    if (c.shape == Shape::Radial) {
      EXPECT_FLOAT_EQ(fill.amount, c.amount) << c.what;
    }
  }
  // Without an image there is no fill to apply, so the item shows whole.
  EXPECT_EQ(FillOf(nullptr, dst).shape, Shape::Whole);
}

TEST(CornerRadius, SpritesKeepTheirBorderPlainImagesRoundUnlessTheyCoverTheScreen) {
  // Twice the pixels per unit of the usual sprite, so the same 20-texel border comes out half as
  // wide: 20 output pixels instead of 40.
  const auto dense = Sprite::Make("dense", 96, 96, 200.0f);
  const auto usual = Sprite::Make("usual", 96, 96);
  struct Case {
    const char* what;
    const Sprite* sprite;
    int border;
    Rect rect;  // the item's rectangle in engine pixels
    float pixelScale;
    float radius;  // output pixels, on kMap (2 output pixels per engine pixel)
  };
  // A sprite's radius is its border times the pixel scale times the map's 2, so 20 × 0.5 × 2 = 20
  // on the scaled canvas. A plain image uses kPlainCornerRadius in place of the border, and gets 0
  // only when it covers all of the 100 × 200 screen; one pixel short on one side brings the
  // rounding back.
  const Case cases[] = {
      {"sprite border", usual.get(), 20, {10, 10, 50, 50}, 1.0f, 40.0f},
      {"denser sprite", dense.get(), 20, {10, 10, 50, 50}, 1.0f, 20.0f},
      {"scaled canvas", usual.get(), 20, {10, 10, 50, 50}, 0.5f, 20.0f},
      {"sprite over the screen", usual.get(), 20, {0, 0, 100, 200}, 1.0f, 40.0f},
      {"plain", nullptr, 16, {10, 10, 50, 50}, 0.5f, kPlainCornerRadius},
      {"plain over the screen", nullptr, 16, {0, 0, 100, 200}, 1.0f, 0.0f},
      {"plain beyond the screen", nullptr, 16, {-5, -5, 120, 220}, 1.0f, 0.0f},
      {"plain a pixel short", nullptr, 16, {0, 0, 100, 199}, 1.0f, 2.0f * kPlainCornerRadius},
      {"plain a pixel in", nullptr, 16, {1, 0, 99, 200}, 1.0f, 2.0f * kPlainCornerRadius},
  };
  for (const Case& c : cases) {
    DrawItem item;
    item.kind = DrawKind::Image;
    item.sprite = c.sprite;
    // With the pivot in the lower-left corner, the position is that corner, so the item covers
    // exactly the case's rectangle.
    item.pivot = {0.0f, 0.0f};
    item.position = {c.rect.x, c.rect.y, 0.0f};
    item.size = {c.rect.width, c.rect.height};
    item.pixelScale = c.pixelScale;
    EXPECT_FLOAT_EQ(CornerRadius(item, c.border, kMap), c.radius) << c.what;
  }
}

TEST(WorldQuadOf, HangsFromThePivotMirroredWithThePicture) {
  struct Case {
    const char* what;
    Vector2 pivot;
    bool flipX;
    bool flipY;
    Vector2 hang;  // output pixels from the top-left corner
  };
  // A 1 × 0.5 unit item at (3, 2), seen by a view from (1, 1) at 10 pixels a unit: 20 × 10
  // output pixels whose pivot lands at (40, 400 - 20).
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, false, false, {10, 5}},
      {"lower left", {0.0f, 0.0f}, false, false, {0, 10}},
      {"lower left, mirrored", {0.0f, 0.0f}, true, false, {20, 10}},
      {"lower left, upside down", {0.0f, 0.0f}, false, true, {0, 0}},
      {"upper right, both", {1.0f, 1.0f}, true, true, {0, 10}},
  };
  for (const Case& c : cases) {
    DrawItem item;
    item.position = {3.0f, 2.0f, 0.0f};
    item.size = {1.0f, 0.5f};
    item.pivot = c.pivot;
    item.flipX = c.flipX;
    item.flipY = c.flipY;
    // The view starts at (1, 1), so the item is 2 units right and 1 up: 20 and 10 engine pixels,
    // doubled to 40 and 20 by the map. The pivot stays there whatever the flips; only the
    // rectangle around it shifts.
    const WorldQuad q = WorldQuadOf(item, Rect{1, 1, 10, 20}, 10.0f, kMap);
    EXPECT_EQ(q.pivot, (Vector2{40, 380})) << c.what;
    EXPECT_EQ(q.hang, c.hang) << c.what;
    EXPECT_EQ(q.rect, (OutputRect{40 - c.hang.x, 380 - c.hang.y, 20, 10})) << c.what;
  }
}

TEST(NineSliceOf, PiecesTileThePanelOnSharedWholePixelEdges) {
  // A 96-texel panel with 20-texel corners, at a fractional place and size.
  const OutputRect dst{10.3f, 20.6f, 200.5f, 99.7f};
  const NineSlicePieces s = NineSliceOf(96, 96, 20, dst, 25.0f);
  ASSERT_EQ(s.count, 9);
  const std::vector<int> sourceEdges{0, 20, 76, 96};
  // The far inner edge is the right side less the corner: 10.3 + 200.5 - 25 = 185.8, rounded to
  // 186. Neighbouring pieces use the same rounded edge, so no gap or overlap can open between
  // them.
  const std::vector<float> xs{10, 35, 186, 211};  // round(10.3), round(35.3), ...
  const std::vector<float> ys{21, 46, 95, 120};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Pieces run row by row from the top left, three to a row.
      const NineSlicePieces::Piece& p = s.pieces[static_cast<size_t>(j * 3 + i)];
      EXPECT_EQ(p.source,
                (PixelRect{sourceEdges[i], sourceEdges[j], sourceEdges[i + 1] - sourceEdges[i],
                           sourceEdges[j + 1] - sourceEdges[j]}))
          << i << "," << j;
      EXPECT_EQ(p.to, (OutputRect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}))
          << i << "," << j;
    }
  }
}

TEST(NineSliceOf, CornersAndBordersNeverPassTheMiddle) {
  struct Case {
    const char* what;
    int size;
    int border;
    OutputRect dst;
    float corner;
    int count;
    PixelRect firstSource;
    OutputRect firstTo;
  };
  // In the first row the corner of 40 is held to 15, half the panel, but its source stays the full
  // 20 texels and is squeezed. With no middle left, four corners remain; with no border, the whole
  // picture is one piece.
  const Case cases[] = {
      // Corners wider than half the panel meet in its middle: no middle row or column.
      {"corner over half", 96, 20, {0, 0, 30, 30}, 40.0f, 4, {0, 0, 20, 20}, {0, 0, 15, 15}},
      // A border wider than half the picture is cut to half: no source piece runs backwards.
      {"border over half", 30, 20, {0, 0, 30, 30}, 15.0f, 4, {0, 0, 15, 15}, {0, 0, 15, 15}},
      {"no border", 96, 0, {5, 5, 50, 40}, 0.0f, 1, {0, 0, 96, 96}, {5, 5, 50, 40}},
  };
  for (const Case& c : cases) {
    const NineSlicePieces s = NineSliceOf(c.size, c.size, c.border, c.dst, c.corner);
    ASSERT_EQ(s.count, c.count) << c.what;
    EXPECT_EQ(s.pieces[0].source, c.firstSource) << c.what;
    EXPECT_EQ(s.pieces[0].to, c.firstTo) << c.what;
    // Empty pieces would add nothing here, so the count above is needed as well. Four corners of
    // 15 × 15 make up the 900 of a 30 × 30 panel.
    float area = 0.0f;
    for (int i = 0; i < s.count; ++i) {
      area += s.pieces[static_cast<size_t>(i)].to.w * s.pieces[static_cast<size_t>(i)].to.h;
    }
    EXPECT_FLOAT_EQ(area, c.dst.w * c.dst.h) << c.what << ": the pieces cover the panel once";
  }
}

TEST(RadialFanOf, SweepsClockwiseFromTheTopThroughEachCornerPassed) {
  struct Case {
    float amount;
    std::vector<Vector2> points;  // in the normalised square, y down
  };
  // An eighth of a turn ends exactly on the first corner, which must appear once and not as both
  // corner and end point. A full turn passes all four corners and returns to its start, so it has
  // six points.
  const Case cases[] = {
      {0.125f, {{0, -1}, {1, -1}}},
      {0.25f, {{0, -1}, {1, -1}, {1, 0}}},
      {0.5f, {{0, -1}, {1, -1}, {1, 1}, {0, 1}}},
      {0.75f, {{0, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, 0}}},
      {1.0f, {{0, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}, {0, -1}}},
  };
  for (const Case& c : cases) {
    const RadialFan fan = RadialFanOf(c.amount);
    // Must hold before the loop, which reads as many fan points as the case lists.
    ASSERT_EQ(fan.count, static_cast<int>(c.points.size())) << c.amount;
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_NEAR(fan.points[i].x, c.points[i].x, 1e-5f) << c.amount << " point " << i;
      EXPECT_NEAR(fan.points[i].y, c.points[i].y, 1e-5f) << c.amount << " point " << i;
    }
  }
  // A sweep that stops between corners ends on the square's edge, not on a circle.
  const RadialFan third = RadialFanOf(1.0f / 3.0f);  // 120°
  // The start, the one corner passed and the end. 120° from the top is 30° below the horizontal on
  // the right side, where x is 1 and y is tan 30°.
  ASSERT_EQ(third.count, 3);
  EXPECT_NEAR(third.points[2].x, 1.0f, 1e-5f);
  EXPECT_NEAR(third.points[2].y, 0.57735f, 1e-4f);  // tan 30°

  const OutputRect dst{10, 20, 100, 50};
  // Maps -1 to 1 onto each side of the rectangle, so 0 is its middle: 10 + 100 / 2 = 60 and 20 +
  // 50 / 2 = 45.
  EXPECT_EQ(RadialFan::At(dst, {0, 0}), (Vector2{60, 45}));
  EXPECT_EQ(RadialFan::At(dst, {-1, -1}), (Vector2{10, 20}));
  EXPECT_EQ(RadialFan::At(dst, {1, 1}), (Vector2{110, 70}));
}

}  // namespace
}  // namespace engine
