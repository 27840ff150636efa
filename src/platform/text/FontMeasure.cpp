/*
 * Measures with the font the library returns for one fixed face, giving zero sizes when there is
 * none.
 */
#include "platform/text/FontMeasure.h"

#include <algorithm>
#include <string>

namespace platform {

int FontMeasure::LineWidth(std::string_view line, int pixelSize) {
  TTF_Font* font = fonts_.Get(face_, pixelSize);
  if (font == nullptr || line.empty()) {
    return 0;
  }
  int w = 0;
  int h = 0;
  // SDL_ttf reads a terminated string; a line is a piece of a longer text.
  const std::string text(line);
  TTF_SizeUTF8(font, text.c_str(), &w, &h);
  return w;
}

FontMeasure::LineBox FontMeasure::Box(int pixelSize) {
  TTF_Font* font = fonts_.Get(face_, pixelSize);
  if (font == nullptr) {
    return {};
  }
  const bool cjk =
      face_ == FontFace::Japanese || face_ == FontFace::Korean || face_ == FontFace::Chinese;
  if (!cjk) {
    return {TTF_FontHeight(font), 0};
  }
  const int above = std::max(1, pixelSize);
  // A quarter of the size, rounded up: at 20 pixels the band is 20 + 5 = 25 high, and a font
  // ascent of 23 leaves out the picture's top 3 rows.
  const int below = (pixelSize + 3) / 4;
  return {above + below, std::max(0, TTF_FontAscent(font) - above)};
}

int FontMeasure::BlockHeight(int lines, int pixelSize) {
  return std::max(lines, 0) * Box(pixelSize).height;
}

}  // namespace platform
