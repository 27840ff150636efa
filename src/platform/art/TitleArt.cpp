#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/art/ArtMath.h"
#include "platform/art/ArtPainters.h"

namespace platform::art {
namespace {

using engine::Color;

// Distance in pixels from every pixel to the nearest pixel of the word (coverage above one half),
// by two chamfer passes: 0 on the word, growing outwards.
std::vector<float> DistanceToWord(const std::vector<float>& coverage, int w, int h) {
  constexpr float kFar = 1e6f;
  constexpr float kSide = 1.0f;
  constexpr float kDiagonal = 1.41421356f;
  std::vector<float> d(coverage.size());
  for (size_t i = 0; i < coverage.size(); ++i) {
    d[i] = coverage[i] >= 0.5f ? 0.0f : kFar;
  }
  auto at = [&](int x, int y) -> float& { return d[static_cast<size_t>(y * w + x)]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float v = at(x, y);
      if (x > 0)
        v = std::min(v, at(x - 1, y) + kSide);
      if (y > 0)
        v = std::min(v, at(x, y - 1) + kSide);
      if (x > 0 && y > 0)
        v = std::min(v, at(x - 1, y - 1) + kDiagonal);
      if (x + 1 < w && y > 0)
        v = std::min(v, at(x + 1, y - 1) + kDiagonal);
      at(x, y) = v;
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      float v = at(x, y);
      if (x + 1 < w)
        v = std::min(v, at(x + 1, y) + kSide);
      if (y + 1 < h)
        v = std::min(v, at(x, y + 1) + kSide);
      if (x + 1 < w && y + 1 < h)
        v = std::min(v, at(x + 1, y + 1) + kDiagonal);
      if (x > 0 && y + 1 < h)
        v = std::min(v, at(x - 1, y + 1) + kDiagonal);
      at(x, y) = v;
    }
  }
  return d;
}

// What sets the two editions' titles apart: the letters' light and dark, their rim, the glow
// around them and the ornament above.
struct TitleStyle {
  Color top, bottom;  // the letters' fill, from their top down
  Color rim;          // the thick outline
  Color glow;
  Color shine;  // the band of light across the letters' upper half
};

TitleStyle StyleOf(const Palette& p) {
  if (p.name == "brimvale") {
    // Warm gold over dark earth, a sunny glow.
    return {Color::Hex(0xFFF2B0), p.gold, Color::Hex(0x3B2412), WithAlpha(p.goldLight, 0.55f),
            Color::Hex(0xFFFBE6)};
  }
  // Ice white into cyan over the night, a cool glow.
  return {Color::Hex(0xFFFFFF), p.buttonTop, Color::Hex(0x0A1838), WithAlpha(p.selection, 0.5f),
          Color::Hex(0xFFFFFF)};
}

// A four-pointed sparkle centred on (cx, cy).
float Sparkle(float x, float y, float cx, float cy, float r) {
  const float dx = std::abs(x - cx);
  const float dy = std::abs(y - cy);
  // Two thin diamonds crossed: each a long axis r and a short one r / 5.
  const float a = dx / (r * 0.2f) + dy / r - 1.0f;
  const float b = dx / r + dy / (r * 0.2f) - 1.0f;
  return std::min(a, b) * r * 0.2f;
}

// A leaf: a lens between two circles, its axis from (ax, ay) to (bx, by).
float Leaf(float x, float y, float ax, float ay, float bx, float by, float width) {
  const float mx = (ax + bx) * 0.5f;
  const float my = (ay + by) * 0.5f;
  const float len = std::hypot(bx - ax, by - ay);
  const float ux = (bx - ax) / len;
  const float uy = (by - ay) / len;
  // Into the leaf's frame: u along its axis, v across.
  const float u = (x - mx) * ux + (y - my) * uy;
  const float v = -(x - mx) * uy + (y - my) * ux;
  const float half = len * 0.5f;
  const float r = (half * half + width * width) / (2.0f * width);
  const float d1 = std::hypot(u, v - (width - r)) - r;
  const float d2 = std::hypot(u, v + (width - r)) - r;
  return std::max(d1, d2);
}

void PaintOrnament(PixelCanvas& c, const Palette& p, float left, float right, float top) {
  const float w = right - left;
  if (p.name == "brimvale") {
    // A sprig of three leaves above the word's middle, between two sunny motes.
    const float cx = left + w * 0.5f;
    const Color leaf = Color::Hex(0x8DBE45);
    const Color leafDark = Color::Hex(0x35591C);
    const Color rim = Color::Hex(0x3B2412);
    const std::array<std::array<float, 4>, 3> leaves{{{cx - 8, top + 46, cx - 92, top + 4},
                                                      {cx + 8, top + 46, cx + 92, top + 4},
                                                      {cx, top + 50, cx, top - 26}}};
    for (const auto& l : leaves) {
      c.Fill([&](float x, float y) { return Leaf(x, y, l[0], l[1], l[2], l[3], 19) - 4.5f; },
             [&](float, float) { return rim; });
    }
    for (const auto& l : leaves) {
      c.Fill([&](float x, float y) { return Leaf(x, y, l[0], l[1], l[2], l[3], 19); },
             [&](float, float y) {
               const float t = Smoothstep(std::min(l[1], l[3]), std::max(l[1], l[3]), y);
               return Mix(Shade(leaf, 1.3f), leafDark, t * 0.8f);
             });
      // The midrib.
      c.Fill([&](float x, float y) { return Segment(x, y, l[0], l[1], l[2], l[3], 1.3f); },
             [&](float, float) { return WithAlpha(leafDark, 0.7f); });
    }
    for (const auto& [mx, my, r] :
         std::array<std::array<float, 3>, 2>{{{cx - 150, top + 20, 9}, {cx + 150, top + 12, 11}}}) {
      c.Fill([&](float x, float y) { return Circle(x, y, mx, my, r + 8); },
             [&](float, float) { return WithAlpha(p.goldLight, 0.35f); }, 8.0f);
      c.Fill([&](float x, float y) { return Circle(x, y, mx, my, r); },
             [&](float, float) { return Color::Hex(0xFFF2B0); });
    }
    return;
  }
  // A faceted crystal above the word's middle between two sparkles.
  const float cx = left + w * 0.5f;
  const std::array<engine::Vector2, 6> gem{{{cx, top - 20},
                                            {cx + 26, top + 4},
                                            {cx + 18, top + 44},
                                            {cx, top + 54},
                                            {cx - 18, top + 44},
                                            {cx - 26, top + 4}}};
  const Color rim = Color::Hex(0x0A1838);
  c.Fill([&](float x, float y) { return Polygon(x, y, gem) - 4.0f; },
         [&](float, float) { return rim; });
  c.Fill([&](float x, float y) { return Polygon(x, y, gem); },
         [&](float x, float y) {
           // Lit from the left: the left facets pale, the right ones deep.
           const float t = Smoothstep(cx - 26, cx + 26, x + (y - top) * 0.3f);
           return Mix(Color::Hex(0xE8FBFF), Hsv(p.familyHues[0], 0.75f, 0.95f), t);
         });
  c.Fill([&](float x, float y) { return Segment(x, y, cx, top - 16, cx, top + 50, 1.2f); },
         [&](float, float) {
           return Color{1, 1, 1, 0.55f};
         });
  for (const auto& [sx, sy, r] : std::array<std::array<float, 3>, 3>{
           {{cx - 90, top + 14, 20}, {cx + 96, top + 4, 26}, {right - 30, top + 50, 16}}}) {
    c.Fill([&](float x, float y) { return Sparkle(x, y, sx, sy, r + 5); },
           [&](float, float) { return WithAlpha(p.selection, 0.5f); }, 4.0f);
    c.Fill([&](float x, float y) { return Sparkle(x, y, sx, sy, r); },
           [&](float, float) { return Color::White(); });
  }
}

}  // namespace

void PaintTitle(const Palette& palette, const PixelCanvas& word, PixelCanvas& out) {
  const int w = out.width();
  const int h = out.height();
  const TitleStyle style = StyleOf(palette);
  // The word fills the lower part of the picture, the ornament sits above it.
  constexpr float kPad = 34.0f;
  const float top = static_cast<float>(h) * 0.26f;
  const float boxW = static_cast<float>(w) - 2.0f * kPad;
  const float boxH = static_cast<float>(h) - top - kPad;
  float scale = 1.0f;
  if (word.width() > 0 && word.height() > 0) {
    scale =
        std::min(boxW / static_cast<float>(word.width()), boxH / static_cast<float>(word.height()));
  }
  const float ww = static_cast<float>(word.width()) * scale;
  const float wh = static_cast<float>(word.height()) * scale;
  const float wx = (static_cast<float>(w) - ww) * 0.5f;
  const float wy = top + (boxH - wh) * 0.5f;
  PixelCanvas placed(w, h);
  placed.Draw(word, wx, wy, ww, wh);
  std::vector<float> coverage(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      coverage[static_cast<size_t>(y * w + x)] = placed.at(x, y).a;
    }
  }
  const std::vector<float> d = DistanceToWord(coverage, w, h);
  constexpr float kRim = 9.0f;
  constexpr float kGlow = 22.0f;
  constexpr float kShadow = 7.0f;  // pixels down and right
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y * w + x);
      // The glow, far and soft, gone before the picture's edge so no box shows around it.
      const float edge =
          static_cast<float>(std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y)));
      const float glow =
          std::exp(-d[i] / kGlow) * (d[i] > 0.0f ? 1.0f : 0.0f) * Smoothstep(0.0f, kPad, edge);
      out.Blend(x, y, style.glow, glow);
      // The rim's drop shadow.
      const int sx = x - static_cast<int>(kShadow);
      const int sy = y - static_cast<int>(kShadow);
      if (sx >= 0 && sy >= 0) {
        const float sd = d[static_cast<size_t>(sy * w + sx)];
        out.Blend(x, y, Color{0, 0, 0, 0.45f}, std::clamp(kRim + 1.0f - sd, 0.0f, 1.0f));
      }
      out.Blend(x, y, style.rim, std::clamp(kRim + 1.0f - d[i], 0.0f, 1.0f));
    }
  }
  for (int y = 0; y < h; ++y) {
    const float t = Smoothstep(wy, wy + wh, static_cast<float>(y) + 0.5f);
    const Color fill = Mix(style.top, style.bottom, t);
    // The shine: a bright band across the upper half of the letters, sharp at its foot.
    const float shine = (1.0f - Smoothstep(wy + wh * 0.30f, wy + wh * 0.46f, y + 0.5f)) * 0.55f;
    for (int x = 0; x < w; ++x) {
      const float a = coverage[static_cast<size_t>(y * w + x)];
      if (a <= 0.0f) {
        continue;
      }
      out.Blend(x, y, fill, a);
      out.Blend(x, y, style.shine, a * shine);
    }
  }
  PaintOrnament(out, palette, wx, wx + ww, top * 0.55f);
}

}  // namespace platform::art
