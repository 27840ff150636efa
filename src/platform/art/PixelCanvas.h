#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"

namespace platform {

// A picture being painted in memory: premultiplied float RGBA, y down (row 0 is the top), so
// coordinates read like the final texture. Shapes are given as signed distance functions (negative
// inside, in pixels) and are anti-aliased over `feather` pixels; a wide feather makes a soft glow.
class PixelCanvas {
 public:
  struct Pixel {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
  };

  PixelCanvas() = default;
  PixelCanvas(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  const Pixel& at(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
  Pixel& at(int x, int y) { return pixels_[static_cast<size_t>(y * width_ + x)]; }
  // The straight (not premultiplied) colour of a pixel.
  engine::Color ColorAt(int x, int y) const;

  // Paints a straight-alpha colour over the pixel with the given coverage (0..1).
  void Blend(int x, int y, engine::Color c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0.0f) {
      return;
    }
    Pixel& p = at(x, y);
    const float keep = 1.0f - a;
    p.r = c.r * a + p.r * keep;
    p.g = c.g * a + p.g * keep;
    p.b = c.b * a + p.b * keep;
    p.a = a + p.a * keep;
  }

  // Paints `paint(x, y)` (a straight colour for pixel centre x, y) wherever `sdf(x, y)` is inside,
  // within the box [x0, x1) × [y0, y1).
  template <class Sdf, class Paint>
  void Fill(float x0, float y0, float x1, float y1, Sdf sdf, Paint paint, float feather = 1.0f) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)));
    const float inv = 1.0f / std::max(feather, 0.001f);
    for (int y = iy0; y < iy1; ++y) {
      for (int x = ix0; x < ix1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        const float d = sdf(px, py);
        const float coverage = std::clamp(0.5f - d * inv, 0.0f, 1.0f);
        if (coverage > 0.0f) {
          Blend(x, y, paint(px, py), coverage);
        }
      }
    }
  }
  // The same over the whole canvas.
  template <class Sdf, class Paint>
  void Fill(Sdf sdf, Paint paint, float feather = 1.0f) {
    Fill(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_), sdf, paint, feather);
  }

  // Paints another canvas scaled into the rectangle (x, y, w, h), averaging the source over each
  // destination pixel so that large pictures shrink smoothly.
  void Draw(const PixelCanvas& src, float x, float y, float w, float h, float opacity = 1.0f);
  // Multiplies every pixel's colour (not alpha) by a straight colour: a silhouette tinted dark
  // for a shadow, for example.
  void Tint(engine::Color c);
  // The smallest box holding pixels with alpha above the threshold; false when there is none.
  bool OpaqueBounds(int& x0, int& y0, int& x1, int& y1, float threshold = 0.02f) const;
  PixelCanvas Crop(int x0, int y0, int x1, int y1) const;

  // A new ARGB8888 surface with straight alpha (what SDL textures blend with); null on failure.
  SDL_Surface* ToSurface() const;
  // Reads any SDL surface (converted to ARGB8888 on the way).
  static PixelCanvas FromSurface(SDL_Surface* surface);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_{};
};

}  // namespace platform
