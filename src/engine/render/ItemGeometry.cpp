/*
 * Works out, in output pixels with y down, where draw items land and which part of them shows.
 * OutputMap carries the scale and the flip from y up; its ToOutput makes rectangles that FillOf,
 * ClipOf and NineSliceOf then take as they are. A fill's cut() can go to ClipOf to be joined with
 * the mask, while a radial fill's amount goes to RadialFanOf. ItemOutputBox repeats the placement
 * of WorldQuadOf or ToOutput to bound what an item may touch. The functions keep no state between
 * calls, so equal arguments give equal geometry.
 */
#include "engine/render/ItemGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/TextPlacement.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

OutputMap OutputMap::Of(int screenWidth, int screenHeight, float outputWidth, float outputHeight) {
  OutputMap m;
  m.screenWidth = static_cast<float>(screenWidth);
  m.screenHeight = static_cast<float>(screenHeight);
  m.outputWidth = outputWidth;
  m.outputHeight = outputHeight;
  m.scaleX = m.screenWidth > 0.0f ? outputWidth / m.screenWidth : 1.0f;
  m.scaleY = m.screenHeight > 0.0f ? outputHeight / m.screenHeight : 1.0f;
  return m;
}

// The rectangle's upper edge, y + height, becomes its output y. With scaleY 2 and an output 200
// high, y 10 and height 20 give y 140 and h 40, so the bottom lands at 180.
OutputRect OutputMap::ToOutput(const Rect& r) const {
  return {r.x * scaleX, outputHeight - (r.y + r.height) * scaleY, r.width * scaleX,
          r.height * scaleY};
}

Vector2 OutputMap::ToOutput(float x, float y) const {
  return {x * scaleX, outputHeight - y * scaleY};
}

bool OutputMap::CoversScreen(const Rect& r) const {
  return r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= screenWidth &&
         r.y + r.height >= screenHeight;
}

WorldQuad WorldQuadOf(const DrawItem& item, const Rect& view, float pixelsPerUnit,
                      const OutputMap& map) {
  WorldQuad q;
  // Subtracting the view's corner first makes the position relative to the screen's lower-left
  // corner, which is what ToOutput expects.
  q.pivot = map.ToOutput((item.position.x - view.x) * pixelsPerUnit,
                         (item.position.y - view.y) * pixelsPerUnit);
  const float w = item.size.x * pixelsPerUnit * map.scaleX;
  const float h = item.size.y * pixelsPerUnit * map.scaleY;
  // y counts down from the top in the output, so the pivot's height is taken from the top.
  const float px = item.flipX ? 1.0f - item.pivot.x : item.pivot.x;
  // A vertical flip and the downward axis cancel out: a pivot.y of 0.25 hangs 0.75 of the height
  // below the top, or 0.25 when flipped.
  const float py = item.flipY ? item.pivot.y : 1.0f - item.pivot.y;
  q.hang = {px * w, py * h};
  q.rect = {q.pivot.x - q.hang.x, q.pivot.y - q.hang.y, w, h};
  return q;
}

float CornerRadius(const DrawItem& item, int border, const OutputMap& map) {
  if (item.sprite != nullptr) {
    // Borders are in texels; a sprite of another density than the canvas's 100 per unit keeps
    // its corners in proportion.
    const float ppu = item.sprite->pixelsPerUnit > 0.0f ? item.sprite->pixelsPerUnit : 100.0f;
    // A border of 20 texels at 200 pixels per unit gives 20 * 0.5 = 10 output pixels when both
    // scales are 1.
    return static_cast<float>(border) * (100.0f / ppu) * item.pixelScale * map.scaleY;
  }
  // Round corners on a dimming overlay would leave the screen's own corners undimmed.
  return map.CoversScreen(UnturnedRect(item)) ? 0.0f
                                              : kPlainCornerRadius * item.pixelScale * map.scaleY;
}

ImageFill FillOf(const Image* image, const OutputRect& dst) {
  ImageFill fill;
  const bool filled = image != nullptr && image->type == ImageType::Filled;
  fill.amount = filled ? image->fillAmount() : 1.0f;
  fill.visible = dst;
  // Tested before the fill method, so a hidden image never reports a cut. An image that is not
  // filled has amount 1 and passes.
  if (fill.amount <= 0.0f) {
    fill.shape = ImageFill::Shape::Hidden;
    return fill;
  }
  if (!filled || fill.amount >= 1.0f) {
    return fill;
  }
  switch (image->fillMethod) {
    case FillMethod::Horizontal:
      // The left edge stays put, so the picture fills from the left.
      fill.visible.w = dst.w * fill.amount;
      fill.shape = ImageFill::Shape::Cut;
      break;
    case FillMethod::Vertical:
      // Fills from the bottom, so the top edge moves down: y 100, h 80 and amount 0.25 leave y 160
      // and h 20.
      fill.visible.y = dst.y + dst.h * (1.0f - fill.amount);
      fill.visible.h = dst.h * fill.amount;
      fill.shape = ImageFill::Shape::Cut;
      break;
    case FillMethod::Radial360:
      fill.shape = ImageFill::Shape::Radial;
      break;
  }
  return fill;
}

ItemClip ClipOf(bool masked, const Rect& mask, const OutputRect* cut, const OutputMap& map) {
  ItemClip clip;
  if (!masked && cut == nullptr) {
    return clip;
  }
  // Starts wide open, so the mask and the cut each narrow the range and either may be absent.
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
  if (masked) {
    const OutputRect c = map.ToOutput(mask);
    x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
  }
  if (cut != nullptr) {
    x0 = std::max(x0, cut->x);
    y0 = std::max(y0, cut->y);
    x1 = std::min(x1, cut->x + cut->w);
    y1 = std::min(y1, cut->y + cut->h);
  }
  x0 = std::clamp(x0, -1.0f, map.outputWidth + 1.0f);
  x1 = std::clamp(x1, -1.0f, map.outputWidth + 1.0f);
  y0 = std::clamp(y0, -1.0f, map.outputHeight + 1.0f);
  y1 = std::clamp(y1, -1.0f, map.outputHeight + 1.0f);
  const int ix0 = static_cast<int>(std::lround(x0));
  const int iy0 = static_cast<int>(std::lround(y0));
  clip.clipped = true;
  // The size comes from the rounded edges, not from a rounded width: 10.4 to 20.6 gives 10 to 21,
  // width 11. A mask and a cut that do not meet leave x1 below x0, which becomes width 0.
  clip.rect = {ix0, iy0, std::max(0, static_cast<int>(std::lround(x1)) - ix0),
               std::max(0, static_cast<int>(std::lround(y1)) - iy0)};
  return clip;
}

NineSlicePieces NineSliceOf(int width, int height, int border, const OutputRect& dst,
                            float corner) {
  // Output corners and texel borders are limited separately to half their own side, so opposite
  // corners never overlap in a small rectangle or picture.
  const float c = std::min({corner, dst.w / 2.0f, dst.h / 2.0f});
  const int b = std::min({border, width / 2, height / 2});
  const int sx[4] = {0, b, width - b, width};
  const int sy[4] = {0, b, height - b, height};
  // Each edge is rounded once and used by the pieces on both sides of it. For x 10.3, w 50 and c
  // 8.4 the edges are 10, 19, 52 and 60.
  const float dx[4] = {std::round(dst.x), std::round(dst.x + c), std::round(dst.x + dst.w - c),
                       std::round(dst.x + dst.w)};
  const float dy[4] = {std::round(dst.y), std::round(dst.y + c), std::round(dst.y + dst.h - c),
                       std::round(dst.y + dst.h)};
  NineSlicePieces out;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const PixelRect source{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      const OutputRect to{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      // Drops pieces without area, such as the middle column when the border takes half of an even
      // width, or the corners when c is 0.
      if (!source.empty() && to.w > 0.0f && to.h > 0.0f) {
        out.pieces[static_cast<size_t>(out.count++)] = {source, to};
      }
    }
  }
  return out;
}

Vector2 RadialFan::At(const OutputRect& dst, Vector2 normalised) {
  const float cx = dst.x + dst.w / 2.0f;
  const float cy = dst.y + dst.h / 2.0f;
  return {cx + normalised.x * dst.w / 2.0f, cy + normalised.y * dst.h / 2.0f};
}

RadialFan RadialFanOf(float amount) {
  const float sweep = amount * 360.0f;
  float angles[6] = {0.0f};
  int count = 1;
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Strictly less, so a sweep that ends on a corner does not add that point twice. Amount 0.5
    // gives 0, 45, 135 and 180 degrees; a sweep past 315 fills all six places.
    if (corner < sweep) {
      angles[count++] = corner;
    }
  }
  angles[count++] = sweep;
  RadialFan fan;
  for (int i = 0; i < count; ++i) {
    const float a = angles[i] * 3.14159265f / 180.0f;
    const float dx = std::sin(a);
    const float dy = -std::cos(a);  // y grows downwards in the output
    // Stretches the direction until its larger component is 1, which puts it on the square's edge:
    // 45 degrees becomes (1, -1). The larger component is at least about 0.7, so the division is
    // sound.
    const float k = 1.0f / std::max(std::abs(dx), std::abs(dy));
    fan.points[static_cast<size_t>(i)] = {dx * k, dy * k};
  }
  fan.count = count;
  return fan;
}

PixelRect ItemOutputBox(const DrawItem& item, bool world, const Rect& view, float pixelsPerUnit,
                        const OutputMap& map, const Vector2* textSize) {
  OutputRect box{};
  Vector2 pivot{};
  if (world) {
    const WorldQuad quad = WorldQuadOf(item, view, pixelsPerUnit, map);
    box = quad.rect;
    pivot = quad.pivot;
  } else {
    box = map.ToOutput(UnturnedRect(item));
    pivot = map.ToOutput(item.position.x, item.position.y);
    if (textSize != nullptr && item.kind == DrawKind::Text) {
      // The cast is unchecked: a Text item passed with a textSize must have a live Text as its
      // source.
      const auto* text = static_cast<const Text*>(item.source);
      const Vector2 at =
          TextCorner(text->alignment, box.x, box.y, box.w, box.h, textSize->x, textSize->y);
      // Takes the union of the rectangle and the text's picture, since either may reach beyond the
      // other.
      const float x0 = std::min(box.x, at.x);
      const float y0 = std::min(box.y, at.y);
      box = {x0, y0, std::max(box.x + box.w, at.x + textSize->x) - x0,
             std::max(box.y + box.h, at.y + textSize->y) - y0};
    }
  }
  float x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
  if (item.rotation != 0.0f) {
    // The turned rectangle's corners, about the pivot (clockwise on screen, as drawn).
    const float a = -item.rotation * 3.14159265f / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Starts inside out so that the first corner sets all four bounds. Corners that are all NaN
    // leave it so, and the later test returns an empty box.
    x0 = y0 = 1e30f;
    x1 = y1 = -1e30f;
    for (float cx : {box.x, box.x + box.w}) {
      for (float cy : {box.y, box.y + box.h}) {
        const float dx = cx - pivot.x;
        const float dy = cy - pivot.y;
        const float rx = pivot.x + dx * c - dy * s;
        const float ry = pivot.y + dx * s + dy * c;
        x0 = std::min(x0, rx), y0 = std::min(y0, ry), x1 = std::max(x1, rx), y1 = std::max(y1, ry);
      }
    }
  }
  constexpr float kMargin = 2.0f;
  const float limit = 1e8f;
  // Rounds outwards after adding the margin, and bounds the values so that the casts to int below
  // stay in range.
  x0 = std::clamp(std::floor(x0 - kMargin), -limit, limit);
  y0 = std::clamp(std::floor(y0 - kMargin), -limit, limit);
  x1 = std::clamp(std::ceil(x1 + kMargin), -limit, limit);
  y1 = std::clamp(std::ceil(y1 + kMargin), -limit, limit);
  if (!(x1 > x0) || !(y1 > y0)) {  // also catches NaN
    return {};
  }
  const int ix0 = static_cast<int>(std::max(x0, -1.0f));
  const int iy0 = static_cast<int>(std::max(y0, -1.0f));
  const int ix1 = static_cast<int>(std::min(x1, map.outputWidth + 1.0f));
  const int iy1 = static_cast<int>(std::min(y1, map.outputHeight + 1.0f));
  // An item wholly outside ends with its far edge before its near one: x from 2000 to 2100 on an
  // output 1000 wide gives 2000 and 1001, hence width 0.
  return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

}  // namespace engine
