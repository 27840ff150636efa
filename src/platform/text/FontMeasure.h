#pragma once

#include <string_view>

#include "engine/render/TextLayout.h"
#include "platform/text/FontLibrary.h"

namespace platform {

// Measures text as the text cache draws it in one face of the library: a line's width as
// SDL_ttf sets it (kerning included), and lines stacked one line box apart.
//
// A line box is the face's own height for DejaVu. Noto CJK's line box is 1.45 em, with room for
// the accents of every script the collection covers, and its ideographs sit low in it; a label
// measured so would shrink for empty space and look off-centre. Its line box is cut to 1.25 em
// instead, 1 em above the baseline and a quarter below, which holds the ideographs, kana, Hangul
// and the Latin inside a Chinese, Japanese or Korean text, with the ideographs in the middle.
class FontMeasure final : public engine::TextMeasure {
 public:
  // A line's band within the picture SDL_ttf renders of it.
  struct LineBox {
    int height = 0;  // pixels a line takes
    int top = 0;     // rows of SDL_ttf's picture above the band, left out
  };

  FontMeasure(FontLibrary& fonts, FontFace face) : fonts_(fonts), face_(face) {}

  int LineWidth(std::string_view line, int pixelSize) override;
  // lines × the line box's height. A size the face cannot open measures 0.
  int BlockHeight(int lines, int pixelSize) override;
  LineBox Box(int pixelSize);

 private:
  FontLibrary& fonts_;
  FontFace face_;
};

}  // namespace platform
