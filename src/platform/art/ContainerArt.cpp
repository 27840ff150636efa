/*
 * Paints the box and the chests on a 128 by 128 canvas, chosen by name in PaintContainer. A
 * picture is a series of Fill calls, each given a shape function, negative inside the shape and
 * positive outside, and a colour function. Later fills go over earlier ones, so the order of calls
 * is the order of layers, from the ground shadow up to outlines and sparkles. The three chests
 * share PaintChestShape and differ in their ChestLook and in what is painted before or after it.
 */
#include <array>
#include <cmath>

#include "platform/art/ArtMath.h"
#include "platform/art/ArtPainters.h"

namespace platform::art {
namespace {

using engine::Color;
using engine::Vector2;

// Used only for the middle of the ground shadow. The other shapes have literal coordinates on the
// same 128 grid, so changing this alone moves just the shadow.
constexpr float kS = 128.0f;

// Has to be painted before the object. The ellipse spans y 105 to 123 and the objects end at 112,
// so only its lower part shows beneath them.
void GroundShadow(PixelCanvas& c) {
  c.Fill([](float x, float y) { return Ellipse(x, y, kS / 2, 114, 50, 9); },
         [](float, float) {
           return Color{0, 0, 0, 0.35f};
         },
         6.0f);
}

// Planks across a rectangle, with grain from stretched noise and dark grooves between them.
void Planks(PixelCanvas& c, float x0, float y0, float x1, float y1, int count, Color wood,
            Color dark, uint32_t seed, float radius) {
  const Noise grain(seed, 8);
  const float cx = (x0 + x1) / 2;
  const float cy = (y0 + y1) / 2;
  // The box has planks (112 - 20) / 4 = 23 pixels high. The count divides here, so it must be at
  // least 1.
  const float plank = (y1 - y0) / static_cast<float>(count);
  c.Fill(
      x0 - 2, y0 - 2, x1 + 2, y1 + 2,
      [&](float x, float y) {
        return RoundRect(x, y, cx, cy, (x1 - x0) / 2, (y1 - y0) / 2, radius);
      },
      [&](float x, float y) {
        // The filled area reaches 2 pixels past the rectangle, so the row is clamped. In the box,
        // y = 113 gives 93 / 23, row 4, which becomes the last row, 3.
        const int row = std::clamp(static_cast<int>((y - y0) / plank), 0, count - 1);
        // Dividing x by 24 but y by 3 stretches the noise eight times along the plank, which makes
        // it look like grain. The shift by row keeps the grain from running on from one plank to
        // the next.
        const float g = grain.Fractal(x / 24.0f + static_cast<float>(row) * 3.1f, y / 3.0f, 3);
        Color col = Mix(Shade(wood, 0.78f), Shade(wood, 1.12f), g);
        // Distance below the plank's own top edge. On a 23 pixel plank, 0 to 2 fades from the
        // groove colour to wood, 2 to 4 is lit, and past 20 is shaded, right above the next
        // groove.
        const float inPlank = (y - y0) - static_cast<float>(row) * plank;
        // Lit upper edge and shaded lower edge on each plank, a groove between.
        if (inPlank < 2.0f) {
          col = Mix(dark, col, inPlank / 2.0f);
        } else if (inPlank < 4.0f) {
          col = Shade(col, 1.12f);
        } else if (inPlank > plank - 3.0f) {
          col = Shade(col, 0.8f);
        }
        return col;
      });
}

void Outline(PixelCanvas& c, float cx, float cy, float hw, float hh, float r, Color col, float w) {
  c.Fill([&](float x, float y) { return std::abs(RoundRect(x, y, cx, cy, hw, hh, r)) - w; },
         [&](float, float) { return col; });
}

void Band(PixelCanvas& c, float x0, float y0, float x1, float y1, Color metal) {
  const float cx = (x0 + x1) / 2;
  const float cy = (y0 + y1) / 2;
  c.Fill(
      x0 - 2, y0 - 2, x1 + 2, y1 + 2,
      [&](float x, float y) { return RoundRect(x, y, cx, cy, (x1 - x0) / 2, (y1 - y0) / 2, 2); },
      [&](float x, float) {
        // Runs from 0 at the left edge, lit, to 1 at the right edge, shaded. It divides by the
        // width, so x1 must be greater than x0.
        return Mix(Shade(metal, 1.25f), Shade(metal, 0.75f), (x - x0) / (x1 - x0));
      });
}

void Rivet(PixelCanvas& c, float cx, float cy, Color metal) {
  c.Fill(
      cx - 5, cy - 5, cx + 5, cy + 5, [&](float x, float y) { return Circle(x, y, cx, cy, 2.6f); },
      [&](float x, float y) {
        // The light comes from the upper left: the centre gives 0.5, and a point 1.5 right and 1.5
        // down gives 3 / 6 + 0.5 = 1, the darkest shade.
        return Mix(Shade(metal, 1.5f), Shade(metal, 0.6f), ((x - cx) + (y - cy)) / 6.0f + 0.5f);
      });
}

void Sparkle(PixelCanvas& c, float cx, float cy, float r, Color col) {
  c.Fill(
      cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
      [&](float x, float y) {
        const float dx = std::abs(x - cx);
        const float dy = std::abs(y - cy);
        // The first term is a thin upright diamond and the second the same one on its side; the
        // smaller value joins them into a four-pointed star. With r = 8 each spike reaches 8
        // pixels and is 2 pixels to either side at the centre. The value grows by about 4 per
        // pixel across a spike's edge, so 0.35 brings it nearer to a true distance.
        return std::min(dx * 4.0f + dy - r, dy * 4.0f + dx - r) * 0.35f;
      },
      [&](float, float) { return col; });
  c.Fill(
      cx - r, cy - r, cx + r, cy + r,
      [&](float x, float y) { return Circle(x, y, cx, cy, r * 0.6f); },
      [&](float, float) { return WithAlpha(col, 0.25f); }, r * 0.6f);
}

void PaintBox(PixelCanvas& c, const Palette& p) {
  GroundShadow(c);
  Planks(c, 16, 20, 112, 112, 4, p.wood, p.woodDark, 41, 7);
  // Straps crossing the planks, with rivets where they meet the top and bottom.
  const Color strap = Mix(p.woodDark, p.metal, 0.35f);
  for (float sx : {34.0f, 84.0f}) {
    // The straps cover x 34 to 44 and 84 to 94, evenly placed about the box's middle at 64; the
    // rivets sit on their centre lines.
    Band(c, sx, 20, sx + 10, 112, strap);
    Rivet(c, sx + 5, 27, p.metal);
    Rivet(c, sx + 5, 105, p.metal);
  }
  // A lit top edge gives the lid its thickness.
  c.Fill(
      16, 18, 112, 26, [](float x, float y) { return RoundRect(x, y, 64, 22, 48, 3, 3); },
      [&](float, float) { return WithAlpha(Shade(p.wood, 1.35f), 0.8f); });
  // The same rectangle as the planks, 16 to 112 by 20 to 112, given as centre and half size;
  // change both together. It comes last so that it covers the ends of the straps.
  Outline(c, 64, 66, 48, 46, 7, Shade(p.woodDark, 0.6f), 1.6f);
}

// Filled by position in the painters below, so the order of the fields matters. The dark colour
// serves the plank grooves, the seam under the lid and, shaded further, the outline.
struct ChestLook {
  Color body{};
  Color dark{};
  Color band{};
  Color lock{};
  bool planks = true;
};

// Body below, arched lid above, metal bands at the sides and a lock plate in the middle.
void PaintChestShape(PixelCanvas& c, const ChestLook& look, uint32_t seed) {
  GroundShadow(c);
  const float bodyTop = 62;
  // Body.
  if (look.planks) {
    Planks(c, 14, bodyTop, 114, 112, 3, look.body, look.dark, seed, 6);
  } else {
    c.Fill([&](float x, float y) { return RoundRect(x, y, 64, (bodyTop + 112) / 2, 50, 25, 6); },
           [&](float, float y) {
             return Mix(Shade(look.body, 1.15f), Shade(look.body, 0.75f), (y - bodyTop) / 50.0f);
           });
  }
  // Lid: a box topped with a half ellipse.
  auto lid = [&](float x, float y) {
    const float box = RoundRect(x, y, 64, 52, 50, 11, 3);
    // The larger of two values keeps only what lies in both shapes, so the ellipse is cut off
    // below y = 46. The smaller value, next, joins it to the box, which starts at y = 41; the
    // overlap leaves no gap.
    const float arch = std::max(Ellipse(x, y, 64, 44, 50, 24), y - 46.0f);
    return std::min(box, arch);
  };
  c.Fill(lid, [&](float x, float y) {
    const Color base = Mix(Shade(look.body, 1.3f), Shade(look.body, 0.85f), (y - 20) / 44.0f);
    // Curved slats on the lid.
    const float s = std::sin((x - 14) / 100.0f * kPi * 5.0f);
    // The sine makes two and a half waves over the lid's 100 pixels, with crests at x = 24, 64 and
    // 104. Smoothstep lets only the crests through, which gives three narrow strips up to a tenth
    // darker.
    return Shade(base, 1.0f - 0.1f * Smoothstep(0.85f, 1.0f, s));
  });
  c.Fill(
      14, 60, 114, 66, [](float x, float y) { return RoundRect(x, y, 64, 63, 50, 2.5f, 1); },
      [&](float, float) { return look.dark; });
  // Corner bands.
  for (float bx : {20.0f, 98.0f}) {
    c.Fill(
        bx - 1, 18, bx + 11, 113,
        [&](float x, float y) {
          // Cuts a 10 pixel wide upright strip out of the chest's whole silhouette, so the bands
          // follow the curve of the lid instead of sticking out above it.
          return std::max(std::min(lid(x, y), RoundRect(x, y, 64, 87, 50, 25, 6)),
                          std::abs(x - bx - 5.0f) - 5.0f);
        },
        [&](float x, float) {
          return Mix(Shade(look.band, 1.3f), Shade(look.band, 0.75f), (x - bx) / 10);
        });
  }
  // Lock plate with keyhole.
  c.Fill([](float x, float y) { return RoundRect(x, y, 64, 68, 11, 13, 4); },
         [&](float, float y) {
           return Mix(Shade(look.lock, 1.35f), Shade(look.lock, 0.8f), (y - 55) / 26);
         });
  c.Fill([](float x, float y) { return std::abs(RoundRect(x, y, 64, 68, 11, 13, 4)) - 1.0f; },
         [&](float, float) { return Shade(look.lock, 0.55f); });
  c.Fill(
      [](float x, float y) {
        // A round hole joined to a short slot below it.
        return std::min(Circle(x, y, 64, 65, 3.5f), Segment(x, y, 64, 66, 64, 74, 1.6f));
      },
      [&](float, float) {
        return Color{0.08f, 0.05f, 0.03f, 1.0f};
      });
  // Outline of the whole chest.
  c.Fill(
      [&](float x, float y) {
        // Lid and body are joined before the absolute value is taken, so the line follows the
        // outside only and none is drawn where the two meet.
        return std::abs(std::min(lid(x, y), RoundRect(x, y, 64, 87, 50, 25, 6))) - 1.5f;
      },
      [&](float, float) { return Shade(look.dark, 0.55f); });
}

void PaintChest(PixelCanvas& c, const Palette& p) {
  PaintChestShape(c, {p.wood, p.woodDark, p.metal, Color::Hex(0xD8B04A), true}, 42);
}

// The halo goes under the chest and shows only around it, while the sparkles come last, on top of
// it.
void PaintBonusChest(PixelCanvas& c) {
  const Color gold = Color::Hex(0xE0A82E);
  // A halo behind it.
  c.Fill([](float x, float y) { return Circle(x, y, 64, 64, 52); },
         [](float, float) {
           return Color{1.0f, 0.9f, 0.45f, 0.35f};
         },
         26.0f);
  PaintChestShape(
      c, {gold, Color::Hex(0x8A5A12), Color::Hex(0xFFF0B0), Color::Hex(0xE8464E), false}, 43);
  Sparkle(c, 24, 22, 11, Color::White());
  Sparkle(c, 106, 34, 8, Color{1.0f, 0.97f, 0.8f, 1.0f});
  Sparkle(c, 100, 98, 6, Color::White());
  Sparkle(c, 44, 80, 5, Color{1.0f, 1.0f, 1.0f, 0.9f});
}

void PaintCrossPromoChest(PixelCanvas& c) {
  const Color purple = Color::Hex(0x7A3FC4);
  PaintChestShape(
      c, {purple, Color::Hex(0x3A1A66), Color::Hex(0xC9A8F5), Color::Hex(0xC9A8F5), false}, 44);
  // A star on the front, over the lock.
  std::array<Vector2, 10> star{};
  // Five points need ten corners, outer and inner in turn, which is the size of the array.
  StarPoints(64, 88, 19, 8, 5, star);
  // Subtracting 2 from y moves the shape 2 pixels down, which makes it the star's shadow; it must
  // be painted before the star itself.
  c.Fill([&](float x, float y) { return Polygon(x, y - 2.0f, star); },
         [](float, float) {
           return Color{0, 0, 0, 0.35f};
         },
         2.5f);
  c.Fill([&](float x, float y) { return Polygon(x, y, star); },
         [](float, float y) {
           return Mix(Color::Hex(0xFFF4A8), Color::Hex(0xF2B431), (y - 70) / 36);
         });
  Sparkle(c, 108, 24, 8, Color::Hex(0xF4E6FF));
}

}  // namespace

// The canvas is replaced before the name is checked, so an unknown name returns false and still
// discards whatever out held.
bool PaintContainer(std::string_view name, const Palette& palette, PixelCanvas& out) {
  out = PixelCanvas(128, 128);
  if (name == "box") {
    PaintBox(out, palette);
  } else if (name == "chest") {
    PaintChest(out, palette);
  } else if (name == "bonus_chest") {
    PaintBonusChest(out);
  } else if (name == "cross_promo_chest") {
    PaintCrossPromoChest(out);
  } else {
    return false;
  }
  return true;
}

}  // namespace platform::art
