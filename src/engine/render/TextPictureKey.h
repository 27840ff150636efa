#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/TextPlacement.h"

namespace engine {

// What the picture of a rasterised text depends on: its characters, its raster size, the box it is
// laid into (the width it wraps at, the height its lines fit in: TextLayout, and whether it keeps
// to one line), how its lines align and whether they are underlined (the face follows from the
// characters; the tint is applied when drawn).
// The renderers' text caches keep each picture under a TextPictureKey and look it up by a
// TextPictureView, so a frame that finds its labels makes no string.
struct TextPictureView {
  std::string_view text{};
  int rasterSize = 0;
  int wrapWidth = 0;
  TextHAlign align = TextHAlign::Left;
  int boxHeight = 0;
  bool singleLine = false;
  bool underline = false;

  // The picture of a text rasterised so.
  static TextPictureView Of(std::string_view text, const TextRaster& r) {
    return {text, r.size, r.wrap, r.align, r.boxHeight, r.singleLine, r.underline};
  }
};

struct TextPictureKey {
  std::string text{};
  int rasterSize = 0;
  int wrapWidth = 0;
  TextHAlign align = TextHAlign::Left;
  int boxHeight = 0;
  bool singleLine = false;
  bool underline = false;

  TextPictureKey() = default;
  explicit TextPictureKey(const TextPictureView& v)
      : text(v.text),
        rasterSize(v.rasterSize),
        wrapWidth(v.wrapWidth),
        align(v.align),
        boxHeight(v.boxHeight),
        singleLine(v.singleLine),
        underline(v.underline) {}
  TextPictureView view() const {
    return {text, rasterSize, wrapWidth, align, boxHeight, singleLine, underline};
  }
  friend bool operator==(const TextPictureKey& k, const TextPictureView& v) {
    return k.text == v.text && k.rasterSize == v.rasterSize && k.wrapWidth == v.wrapWidth &&
           k.boxHeight == v.boxHeight && k.align == v.align && k.singleLine == v.singleLine &&
           k.underline == v.underline;
  }
};

// The same number for a key and for its view (an LruCache indexes by it).
struct TextPictureHash {
  uint64_t operator()(const TextPictureView& v) const {
    uint64_t h = std::hash<std::string_view>{}(v.text);
    auto mix = [&h](uint64_t x) { h ^= x + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(static_cast<uint64_t>(v.rasterSize));
    mix(static_cast<uint64_t>(v.wrapWidth));
    mix(static_cast<uint64_t>(v.boxHeight));
    mix((v.singleLine ? 1u : 0u) | (v.underline ? 2u : 0u));
    mix(static_cast<uint64_t>(v.align));
    return h;
  }
  uint64_t operator()(const TextPictureKey& k) const { return (*this)(k.view()); }
};

}  // namespace engine
