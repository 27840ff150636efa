#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Text.h"

namespace engine {

// What every renderer of a draw list does alike with its items: where a text is rasterised and
// placed, an item's unturned rectangle, a colour channel as a byte. Renderers that agree here
// draw texts at the same size, wrapped at the same words, in the same place.

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };
TextHAlign HorizontalOf(TextAlignment alignment);
TextVAlign VerticalOf(TextAlignment alignment);

// The nearest whole pixel size of a wanted text size, at least 1.
int TextRasterSize(float pixels);

// How a text item is rasterised on an output with outputScaleY output pixels per screen pixel:
// its size in whole pixels (0: too small to draw, or not a text) and its box in those pixels:
// the width it wraps at and the height its lines must fit in (engine/render/TextLayout shrinks
// the text when they do not). The box in canvas units stays put while a label scales, so its
// picture does.
struct TextRaster {
  int size = 0;
  int wrap = 0;
  int boxHeight = 0;
  TextHAlign align = TextHAlign::Left;
  bool singleLine = false;  // Text::singleLine
  bool underline = false;   // Text::underline
};
TextRaster RasterOf(const DrawItem& item, float outputScaleY);

// The top-left corner, on whole pixels, of a width × height text picture in its box (output
// pixels, y growing downwards), where its alignment puts it.
Vector2 TextCorner(TextAlignment alignment, float boxX, float boxY, float boxWidth, float boxHeight,
                   float width, float height);

// An item's unturned rectangle in engine pixels: its pivot sits at its position.
Rect UnturnedRect(const DrawItem& item);

// A colour channel (clamped to 0..1) as 0..255.
uint8_t ColorByte(float channel);

}  // namespace engine
