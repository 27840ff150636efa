#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Image;

// Where a draw list's images and sprites land in a renderer's output, worked out once for every
// backend: the desktop's SDL renderer and the browser's WebGL batch take these numbers and only
// submit them, so the two draw the same picture (and cannot drift apart, as copies do).
//
// Output pixels have their origin at the top-left and y growing downwards; engine pixels (a
// Screen's, the UI's) have a lower-left origin and y up.

// Plain (sprite-less) images are rounded rectangles with corners of this radius in canvas units.
// Both backends draw them from one white rounded square of kPlainSize pixels whose corners have
// kPlainRadius, as a 9-slice picture with the radius for its border.
inline constexpr float kPlainCornerRadius = 14.0f;
inline constexpr int kPlainSize = 64;
inline constexpr int kPlainRadius = 16;

// A rectangle in output pixels, y down.
struct OutputRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  friend bool operator==(const OutputRect& a, const OutputRect& b) = default;
};

// A rectangle of whole output pixels, y down. Empty when it has no area.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const PixelRect& a, const PixelRect& b) = default;
};

// A screen of engine pixels stretched over an output of another size (a HiDPI drawable, a canvas
// in device pixels).
struct OutputMap {
  float scaleX = 1.0f;  // output pixels per engine pixel
  float scaleY = 1.0f;
  float outputWidth = 0.0f;
  float outputHeight = 0.0f;
  float screenWidth = 0.0f;  // engine pixels
  float screenHeight = 0.0f;

  // A screen without pixels maps one to one, so nothing divides by zero.
  static OutputMap Of(int screenWidth, int screenHeight, float outputWidth, float outputHeight);
  OutputRect ToOutput(const Rect& r) const;
  Vector2 ToOutput(float x, float y) const;
  // Whether an engine-pixel rectangle covers the whole screen (a dimming overlay does).
  bool CoversScreen(const Rect& r) const;
};

// A world item's place in the output, before its turn: the rectangle, its pivot, and the pivot's
// offset from the rectangle's top-left corner (a mirrored picture hangs from the mirrored pivot).
struct WorldQuad {
  OutputRect rect{};
  Vector2 pivot{};
  Vector2 hang{};
};
// `view` is the camera's view in world units, `pixelsPerUnit` screen pixels per world unit.
WorldQuad WorldQuadOf(const DrawItem& item, const Rect& view, float pixelsPerUnit,
                      const OutputMap& map);

// The corner radius in output pixels an image item is drawn with as a 9-slice picture: a sprite's
// `border` (texels) at the sprite's own density, or a plain image's kPlainCornerRadius, square
// (0) where the plain image covers the whole screen.
float CornerRadius(const DrawItem& item, int border, const OutputMap& map);

// The part of an image's output rectangle `dst` that shows, by its fill.
struct ImageFill {
  enum class Shape {
    Hidden,  // nothing (filled to 0)
    Whole,   // not filled, or filled to 1
    Cut,     // a horizontal or vertical fill: only `visible` shows
    Radial,  // a clockwise sweep of `amount` from the top (see RadialFan)
  };
  Shape shape = Shape::Whole;
  float amount = 1.0f;
  OutputRect visible{};
  // The rectangle a cut fill is clipped to; null for the other shapes.
  const OutputRect* cut() const { return shape == Shape::Cut ? &visible : nullptr; }
};
// A null image is drawn whole.
ImageFill FillOf(const Image* image, const OutputRect& dst);

// The output pixels a UI item may draw in. Unclipped (`clipped` false) when the item has neither a
// RectMask nor a cut fill; otherwise the mask's rectangle cut to the fill's, with its edges on
// the nearest whole pixels and kept within a pixel of the output (beyond it a clip changes
// nothing, and the numbers stay small). A clipped, empty rectangle: nothing of the item shows.
struct ItemClip {
  bool clipped = false;
  PixelRect rect{};
};
ItemClip ClipOf(bool masked, const Rect& mask, const OutputRect* cut, const OutputMap& map);

// A 9-slice picture of width × height texels with `border` texels of corner, drawn into `dst`
// with corners of `corner` output pixels: the pieces that have area, each a texel rectangle of
// the picture and the output rectangle it fills, rows from the top. Neighbouring pieces share
// whole-pixel edges: pieces rounded each on its own leave a one-pixel seam through a panel drawn
// at a fractional scale.
struct NineSlicePieces {
  struct Piece {
    PixelRect source{};
    OutputRect to{};
  };
  std::array<Piece, 9> pieces{};
  int count = 0;
};
NineSlicePieces NineSliceOf(int width, int height, int border, const OutputRect& dst, float corner);

// A radial fill as a fan of triangles from the centre, clockwise from the top. Directions are
// taken in the rectangle's own normalised square ([-1, 1]², y down), where the boundary between
// two corners is one straight edge, so the fan needs points only at the start, at each corner
// passed and at the end: triangle i is (centre, points[i], points[i + 1]).
struct RadialFan {
  std::array<Vector2, 6> points{};
  int count = 0;
  // A point of the normalised square in the output rectangle `dst`.
  static Vector2 At(const OutputRect& dst, Vector2 normalised);
};
RadialFan RadialFanOf(float amount);

// The whole output pixels an item of a draw list may touch, for a renderer that draws again only
// what changed: a world item (`world`) through the camera, a UI item by its rectangle, each turned
// about its pivot, widened by a margin for the rounding of sized copies and nine-slice edges, and
// kept within a pixel of the output. A text's picture (`textSize` output pixels, null: no picture)
// is as wide as its string and may spill out of its rectangle. Empty when the item has no area.
PixelRect ItemOutputBox(const DrawItem& item, bool world, const Rect& view, float pixelsPerUnit,
                        const OutputMap& map, const Vector2* textSize);

}  // namespace engine
