#include <algorithm>
#include <cmath>

#include "platform/art/ArtMath.h"
#include "platform/art/ArtNames.h"
#include "platform/art/ArtPainters.h"

namespace platform::art {
namespace {

using engine::Color;

// Fits the picture's opaque part into a box centred on (cx, cy), keeping its proportions.
void DrawFitted(PixelCanvas& c, const PixelCanvas& src, float cx, float cy, float boxW, float boxH,
                float opacity = 1.0f, float dx = 0.0f, float dy = 0.0f) {
  // Also guards the divisions below, since an empty picture has no size to scale from.
  if (src.width() == 0 || src.height() == 0) {
    return;
  }
  // The smaller ratio keeps the whole picture inside the box: 100 by 50 in a box of 74 by 74
  // scales by 0.74 to 74 by 37.
  const float scale =
      std::min(boxW / static_cast<float>(src.width()), boxH / static_cast<float>(src.height()));
  const float w = static_cast<float>(src.width()) * scale;
  const float h = static_cast<float>(src.height()) * scale;
  c.Draw(src, cx - w / 2 + dx, cy - h / 2 + dy, w, h, opacity);
}

Color Gold(float t) {
  // The callers' gradients run slightly past both ends: on the rim's diagonal they give about
  // -0.005 and 1.005, hence the clamp.
  return Mix(Color::Hex(0xFFF1A6), Color::Hex(0xB57F12), std::clamp(t, 0.0f, 1.0f));
}

}  // namespace

DiscStyle ElementDiscStyle(const Palette& palette, int family, int rankIndex) {
  const int familyCount = static_cast<int>(std::size(palette.familyHues));
  // In C++ the remainder of a negative number is negative, so the count is added and the remainder
  // taken again. With six hues, family -1 gives -1, then 5, and family 7 gives 1.
  const int f = ((family % familyCount) + familyCount) % familyCount;
  // Grows from 0 at rank 0 to 1 at rank 30 and stays there. Negative ranks also give 0, so a shop
  // icon gets the disc of rank 0.
  const float t = std::clamp(static_cast<float>(rankIndex) / 30.0f, 0.0f, 1.0f);
  // The hue stays the family's; it only drifts a little so neighbouring ranks are told apart.
  const float hue = palette.familyHues[f] + (t - 0.5f) * 30.0f;
  DiscStyle s;
  s.inner = Hsv(hue, 0.10f + 0.42f * t, 0.98f);
  s.outer = Hsv(hue, 0.28f + 0.62f * t, 0.80f - 0.18f * t);
  s.rim = Hsv(hue, 0.45f + 0.45f * t, 0.58f - 0.12f * t);
  s.rimWidth = 2.0f + 4.5f * t;
  s.glow = t;
  // Ranks count from 0, so the gold rim starts at the tenth rank and the double rim at the
  // twentieth.
  s.goldRim = rankIndex >= 9;
  s.doubleRim = rankIndex >= 19;
  return s;
}

PixelCanvas PaintElement(const DiscStyle& s, const PixelCanvas& emoji, const PixelCanvas& number,
                         int size) {
  PixelCanvas c(size, size);
  const float k = static_cast<float>(size) / 128.0f;  // painted on a 128 grid, scaled to size
  const float cx = 64 * k;
  const float cy = 62 * k;
  const float r = 51 * k;

  if (s.glow > 0.05f) {
    c.Fill([&](float x, float y) { return Circle(x, y, cx, cy, r + 2 * k); },
           [&](float, float) { return WithAlpha(Shade(s.outer, 1.3f), 0.6f * s.glow); }, 14 * k);
  }
  c.Fill([&](float x, float y) { return Circle(x, y, cx, cy + 4 * k, r); },
         [](float, float) {
           return Color{0, 0, 0, 0.35f};
         },
         4 * k);
  // The disc, lit from the upper left.
  c.Fill([&](float x, float y) { return Circle(x, y, cx, cy, r); },
         [&](float x, float y) {
           const float d = std::hypot(x - (cx - 12 * k), y - (cy - 14 * k)) / (r * 1.35f);
           return Mix(s.inner, s.outer, Smoothstep(0.0f, 1.0f, d));
         });
  // A faint inner ring gives the face some texture.
  c.Fill([&](float x, float y) { return Ring(x, y, cx, cy, r * 0.78f, 0.8f * k); },
         [&](float, float) { return WithAlpha(Color::White(), 0.18f); }, 1.5f);
  // Rims.
  const float rw = s.rimWidth * k;
  if (s.goldRim) {
    c.Fill([&](float x, float y) { return Ring(x, y, cx, cy, r - rw / 2, rw / 2 + 0.5f * k); },
           [&](float x, float y) { return Gold(((x - cx) + (y - cy)) / (2.8f * r) + 0.5f); });
  } else {
    c.Fill([&](float x, float y) { return Ring(x, y, cx, cy, r - rw / 2, rw / 2); },
           [&](float, float) { return s.rim; });
  }
  if (s.doubleRim) {
    const float r2 = r - rw - 3.5f * k;
    c.Fill([&](float x, float y) { return Ring(x, y, cx, cy, r2, 1.3f * k); },
           [&](float x, float y) { return Gold(((x - cx) + (y - cy)) / (2.8f * r) + 0.5f); });
    // Studs around the outer rim.
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4.0f;
      const float sx = cx + std::cos(a) * (r - rw / 2);
      const float sy = cy + std::sin(a) * (r - rw / 2);
      c.Fill([&](float x, float y) { return Circle(x, y, sx, sy, rw * 0.45f + 0.8f * k); },
             [&](float x, float y) {
               return Mix(Color::White(), Color::Hex(0xE89B1A),
                          Smoothstep(-3 * k, 3 * k, (x - sx) + (y - sy)));
             });
    }
  }
  // Gloss over the top.
  c.Fill([&](float x, float y) { return Ellipse(x, y, cx - 4 * k, cy - 28 * k, 30 * k, 13 * k); },
         [](float, float) {
           return Color{1, 1, 1, 0.28f};
         },
         8 * k);

  // The emoji with a soft shadow.
  const float box = 74 * k;
  PixelCanvas shadow = emoji;
  shadow.Tint(Color{0, 0, 0, 1});
  DrawFitted(c, shadow, cx, cy, box, box, 0.3f, 2 * k, 3 * k);
  DrawFitted(c, emoji, cx, cy, box, box);

  // The rank badge, so ranks read without colour; shop icons, which have no rank, go without.
  if (number.width() == 0) {
    return c;
  }
  // A pill in the lower-right corner, large enough that the digits stay legible where a field
  // cell is only a few dozen pixels wide (a full field on a small phone).
  const float bx = art_names::kRankBadgeCentreX * k;
  const float by = art_names::kRankBadgeCentreY * k;
  const float hw = art_names::kRankBadgeHalfWidth * k;
  const float hh = art_names::kRankBadgeHalfHeight * k;
  c.Fill([&](float x, float y) { return RoundRect(x, y, bx, by + 1.5f * k, hw, hh, hh); },
         [](float, float) {
           return Color{0, 0, 0, 0.45f};
         },
         3 * k);
  c.Fill([&](float x, float y) { return RoundRect(x, y, bx, by, hw, hh, hh); },
         [&](float, float y) {
           return Mix(Color::Hex(0x3A3F52), Color::Hex(0x161922), (y - (by - hh)) / (2 * hh));
         });
  c.Fill(
      [&](float x, float y) {
        return std::abs(RoundRect(x, y, bx, by, hw - 1.3f * k, hh - 1.3f * k, hh - 1.3f * k)) -
               1.3f * k;
      },
      [&](float x, float y) {
        return s.goldRim ? Gold(((x - bx) + (y - by)) / (2.8f * hw) + 0.5f)
                         : WithAlpha(Color::White(), 0.85f);
      });
  DrawFitted(c, number, bx, by, art_names::kRankDigitsWidth * k, art_names::kRankDigitsHeight * k);
  return c;
}

}  // namespace platform::art
