/*
 * Scales, tints, measures and crops pictures held as premultiplied floats, and converts them to
 * and from SDL surfaces with straight alpha. FromSurface multiplies colour by alpha on the way in,
 * ToSurface and ColorAt divide it out again, and Draw relies on the premultiplied form for its
 * averaging and blending. OpaqueBounds yields a half-open box that can be handed directly to Crop.
 */
#include "platform/art/PixelCanvas.h"

#include <cstdint>

namespace platform {

engine::Color PixelCanvas::ColorAt(int x, int y) const {
  const Pixel& p = at(x, y);
  // A transparent pixel has no colour to recover and would divide by zero. Otherwise a stored r of
  // 0.25 with a of 0.5 returns 0.5.
  if (p.a <= 0.0f) {
    return engine::Color::Clear();
  }
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void PixelCanvas::Draw(const PixelCanvas& src, float x, float y, float w, float h, float opacity) {
  if (src.width_ <= 0 || src.height_ <= 0 || w <= 0.0f || h <= 0.0f) {
    return;
  }
  const float sx = static_cast<float>(src.width_) / w;  // source pixels per destination pixel
  const float sy = static_cast<float>(src.height_) / h;
  // Clipping here lets the rectangle overhang the canvas on any side, which matters because at()
  // checks no bounds.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y)));
  const int ix1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
  const int iy1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
  for (int dy = iy0; dy < iy1; ++dy) {
    // The source span under this destination pixel, clipped to the picture.
    const float fy0 = std::max(0.0f, (static_cast<float>(dy) - y) * sy);
    const float fy1 =
        std::min(static_cast<float>(src.height_), (static_cast<float>(dy) + 1 - y) * sy);
    if (fy1 <= fy0) {
      continue;
    }
    for (int dx = ix0; dx < ix1; ++dx) {
      const float fx0 = std::max(0.0f, (static_cast<float>(dx) - x) * sx);
      const float fx1 =
          std::min(static_cast<float>(src.width_), (static_cast<float>(dx) + 1 - x) * sx);
      if (fx1 <= fx0) {
        continue;
      }
      Pixel sum{};
      float area = 0.0f;
      for (int syi = static_cast<int>(fy0); syi < static_cast<int>(std::ceil(fy1)); ++syi) {
        const float wy =
            std::min(fy1, static_cast<float>(syi + 1)) - std::max(fy0, static_cast<float>(syi));
        for (int sxi = static_cast<int>(fx0); sxi < static_cast<int>(std::ceil(fx1)); ++sxi) {
          const float wx =
              std::min(fx1, static_cast<float>(sxi + 1)) - std::max(fx0, static_cast<float>(sxi));
          const float wgt = wx * wy;
          const Pixel& p = src.at(sxi, syi);
          sum.r += p.r * wgt;
          sum.g += p.g * wgt;
          sum.b += p.b * wgt;
          sum.a += p.a * wgt;
          area += wgt;
        }
      }
      // Edge pixels only partly covered by the picture count that part.
      const float cover = area / (sx * sy);
      // The areas cancel to opacity / (sx * sy). Shrinking 128 pixels to 32 each way gives sx = sy
      // = 4, so an inner pixel sums 16 source pixels and norm is 1/16 at full opacity.
      const float norm = area > 0.0f ? cover / area * opacity : 0.0f;
      const Pixel s{sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
      Pixel& d = at(dx, dy);
      const float keep = 1.0f - s.a;
      d.r = s.r + d.r * keep;
      d.g = s.g + d.g * keep;
      d.b = s.b + d.b * keep;
      d.a = s.a + d.a * keep;
    }
  }
}

// The tint's own alpha is ignored. Scaling premultiplied colour leaves coverage intact, so soft
// edges stay soft.
void PixelCanvas::Tint(engine::Color c) {
  for (Pixel& p : pixels_) {
    p.r *= c.r;
    p.g *= c.g;
    p.b *= c.b;
  }
}

bool PixelCanvas::OpaqueBounds(int& x0, int& y0, int& x1, int& y1, float threshold) const {
  // Starts from an inverted box, so the first hit sets all four edges. Without a hit the outputs
  // stay at width, height, 0, 0.
  x0 = width_;
  y0 = height_;
  x1 = 0;
  y1 = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (at(x, y).a > threshold) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
      }
    }
  }
  return x1 > x0 && y1 > y0;
}

// The box must lie inside this canvas with x1 >= x0 and y1 >= y0, since nothing is clipped here.
PixelCanvas PixelCanvas::Crop(int x0, int y0, int x1, int y1) const {
  PixelCanvas out(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      out.at(x - x0, y - y0) = at(x, y);
    }
  }
  return out;
}

// The caller owns the returned surface and releases it with SDL_FreeSurface.
SDL_Surface* PixelCanvas::ToSurface() const {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    return nullptr;
  }
  auto to8 = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (int y = 0; y < height_; ++y) {
    // Rows are stepped by pitch in bytes, because SDL may pad a row beyond width * 4.
    auto* row =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width_; ++x) {
      const Pixel& p = at(x, y);
      uint32_t value = 0;
      if (p.a > 0.0f) {
        const float inv = 1.0f / p.a;
        value = to8(p.a) << 24 | to8(p.r * inv) << 16 | to8(p.g * inv) << 8 | to8(p.b * inv);
      }
      row[x] = value;
    }
  }
  return surface;
}

// The caller keeps ownership of surface; just the converted copy is freed here. A null surface or
// a failed conversion gives an empty 0 x 0 canvas.
PixelCanvas PixelCanvas::FromSurface(SDL_Surface* surface) {
  if (!surface) {
    return {};
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) {
    return {};
  }
  PixelCanvas out(argb->w, argb->h);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const uint32_t v = row[x];
      const float a = static_cast<float>((v >> 24) & 0xFF) / 255.0f;
      // Premultiplies: 0x80FF0000 has a = 128/255, about 0.502, and stores r as 0.502 too.
      out.at(x, y) = {static_cast<float>((v >> 16) & 0xFF) / 255.0f * a,
                      static_cast<float>((v >> 8) & 0xFF) / 255.0f * a,
                      static_cast<float>(v & 0xFF) / 255.0f * a, a};
    }
  }
  SDL_FreeSurface(argb);
  return out;
}

}  // namespace platform
