/*
 * Works out the numbers a renderer needs to rasterise a text item and put it in its box. RasterOf
 * gives the whole-pixel size and the box measured in those pixels; once the picture is made,
 * TextCorner places it, splitting the alignment with the same HorizontalOf that RasterOf uses. The
 * functions keep no state, so equal inputs give equal placement.
 */
#include "engine/render/TextPlacement.h"

#include <algorithm>
#include <cmath>

namespace engine {

TextHAlign HorizontalOf(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft:
      return TextHAlign::Left;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
      return TextHAlign::Right;
    default:
      return TextHAlign::Center;
  }
}

TextVAlign VerticalOf(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::UpperLeft:
    case TextAlignment::UpperCenter:
    case TextAlignment::UpperRight:
      return TextVAlign::Top;
    case TextAlignment::LowerLeft:
    case TextAlignment::LowerCenter:
    case TextAlignment::LowerRight:
      return TextVAlign::Bottom;
    default:
      return TextVAlign::Middle;
  }
}

int TextRasterSize(float pixels) {
  // Written as a negation so that NaN also ends here, before it can reach lround.
  if (!(pixels > 1.0f)) {
    return 1;
  }
  return static_cast<int>(std::lround(pixels));
}

TextRaster RasterOf(const DrawItem& item, float outputScaleY) {
  TextRaster r;
  const auto* text = item.kind == DrawKind::Text ? static_cast<const Text*>(item.source) : nullptr;
  if (text == nullptr || text->fontSize <= 0) {
    return r;
  }
  const float target = static_cast<float>(text->fontSize) * item.pixelScale * outputScaleY;
  // Tested before rounding: a target of 0.7 keeps size 0, though TextRasterSize alone would raise
  // it to 1.
  if (!(target >= 1.0f)) {
    return r;
  }
  r.size = TextRasterSize(target);
  const float unitsWide = item.pixelScale > 0.0f ? item.size.x / item.pixelScale : item.size.x;
  const float unitsHigh = item.pixelScale > 0.0f ? item.size.y / item.pixelScale : item.size.y;
  // Taken from the rounded size, not from target, so the box matches the glyphs as rasterised.
  // Font size 20 at a total scale of 1.33 gives 26.6, so size 27 and 1.35 pixels per unit; a box
  // 100 units wide wraps at 135.
  const float pixelsPerUnit = static_cast<float>(r.size) / static_cast<float>(text->fontSize);
  r.wrap = static_cast<int>(std::lround(unitsWide * pixelsPerUnit));
  r.boxHeight = static_cast<int>(std::lround(unitsHigh * pixelsPerUnit));
  r.align = HorizontalOf(text->alignment);
  r.singleLine = text->singleLine;
  r.underline = text->underline;
  return r;
}

Vector2 TextCorner(TextAlignment alignment, float boxX, float boxY, float boxWidth, float boxHeight,
                   float width, float height) {
  const TextHAlign h = HorizontalOf(alignment);
  const TextVAlign v = VerticalOf(alignment);
  // A picture wider than its box spills evenly when centred: 120 in a box of 100 starts 10 pixels
  // left of boxX.
  const float x = h == TextHAlign::Left     ? boxX
                  : h == TextHAlign::Center ? boxX + (boxWidth - width) / 2.0f
                                            : boxX + boxWidth - width;
  const float y = v == TextVAlign::Top      ? boxY
                  : v == TextVAlign::Middle ? boxY + (boxHeight - height) / 2.0f
                                            : boxY + boxHeight - height;
  return {std::round(x), std::round(y)};
}

Rect UnturnedRect(const DrawItem& item) {
  return {item.position.x - item.pivot.x * item.size.x,
          item.position.y - item.pivot.y * item.size.y, item.size.x, item.size.y};
}

uint8_t ColorByte(float channel) {
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace engine
