/*
 * Paints the 128 x 128 board tiles by stacking translucent layers on a blank canvas. PaintTile
 * picks a painter by name, and each painter passes distance functions and colour functions to
 * PixelCanvas::Fill, which blends them over what is already there, so the order of calls is the
 * order of layers. Randomness comes from hashes and noise with fixed seeds, so the same name,
 * palette and frame repaint the same picture. The tile size, the noise scale and the ripple
 * periods depend on one another to let neighbouring cells join.
 */
#include <array>
#include <cmath>

#include "platform/art/ArtMath.h"
#include "platform/art/ArtNames.h"
#include "platform/art/ArtPainters.h"

namespace platform::art {
namespace {

using engine::Color;

// The layouts below hold literal pixel positions and divisors such as 32 and 16 chosen for this
// size, so changing it alone breaks the composition and the wrapping.
constexpr int kSize = 128;
constexpr float kS = static_cast<float>(kSize);

// A constant distance of -1 gives full coverage at the default feather (0.5 + 1, clamped to 1), so
// the paint function's alpha alone decides how strongly each pixel is painted.
auto Everywhere() {
  return [](float, float) { return -1.0f; };
}

// A base of two colours mixed by tileable noise (period 128 px), so neighbouring cells join.
void NoisyBase(PixelCanvas& c, Color a, Color b, uint32_t seed, float contrast = 1.0f) {
  const Noise noise(seed, 4);
  c.Fill(Everywhere(), [&](float x, float y) {
    // x / 32 runs from 0 to 4 across the tile, matching the 4 given to Noise. Changing one without
    // the other would leave seams between cells.
    const float n = noise.Fractal(x / 32.0f, y / 32.0f, 3);
    // Stretches the noise around its middle: at contrast 1, n = 0.25 already gives pure a and n =
    // 0.75 pure b.
    return Mix(a, b, std::clamp(0.5f + (n - 0.5f) * 2.0f * contrast, 0.0f, 1.0f));
  });
}

// A soft darker edge so cells read as cells.
void CellEdge(PixelCanvas& c, float strength) {
  // The negated distance paints outside the rounded box. With feather 7 the shade fades out 3.5
  // pixels inside the outline and reaches full strength in the corners, which the rounding leaves
  // outside.
  c.Fill(
      [](float x, float y) {
        return -RoundRect(x, y, kS / 2, kS / 2, kS / 2 - 1.0f, kS / 2 - 1.0f, 10.0f);
      },
      [&](float, float) {
        return Color{0.0f, 0.0f, 0.0f, strength};
      },
      7.0f);
}

// Small dots scattered over a lattice of `step` pixel cells.
void Speckles(PixelCanvas& c, uint32_t seed, int step, float chance, float rMin, float rMax,
              Color light, Color dark) {
  // A step of 8 gives 16 x 16 lattice cells with at most one dot each. The step should divide 128,
  // or a strip at the right and bottom stays bare.
  for (int gy = 0; gy < kSize / step; ++gy) {
    for (int gx = 0; gx < kSize / step; ++gx) {
      const auto ux = static_cast<uint32_t>(gx);
      const auto uy = static_cast<uint32_t>(gy);
      if (Hash01(ux, uy, seed) > chance) {
        continue;
      }
      // The dot's centre lies between 0.2 and 0.8 of its cell, which hides the lattice without
      // letting centres crowd together. Each property uses its own seed offset so that size, place
      // and colour vary independently.
      const float cx = (static_cast<float>(gx) + 0.2f + 0.6f * Hash01(ux, uy, seed + 1)) * step;
      const float cy = (static_cast<float>(gy) + 0.2f + 0.6f * Hash01(ux, uy, seed + 2)) * step;
      const float r = rMin + (rMax - rMin) * Hash01(ux, uy, seed + 3);
      const Color col = Hash01(ux, uy, seed + 4) < 0.5f ? light : dark;
      c.Fill(
          cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
          [&](float x, float y) { return Circle(x, y, cx, cy, r); },
          [&](float, float) { return col; });
    }
  }
}

// Rounded stones with a lit top and a shadow.
void Pebbles(PixelCanvas& c, uint32_t seed, int count, Color base) {
  for (int i = 0; i < count; ++i) {
    const auto u = static_cast<uint32_t>(i);
    const float rx = 4.0f + 4.0f * Hash01(u, 1, seed);
    const float ry = rx * (0.6f + 0.25f * Hash01(u, 2, seed));
    // Centres stay 14 pixels from the border. With radii up to 8 and the shadow's offset, no stone
    // is cut off at the tile edge, where its other half would be missing.
    const float cx = 14.0f + (kS - 28.0f) * Hash01(u, 3, seed);
    const float cy = 14.0f + (kS - 28.0f) * Hash01(u, 4, seed);
    const Color stone = Shade(base, 0.85f + 0.4f * Hash01(u, 5, seed));
    // The shadow goes first, shifted right and down, so the stone painted next hides all but its
    // lower right rim.
    c.Fill(
        cx - rx - 4, cy - ry - 4, cx + rx + 4, cy + ry + 5,
        [&](float x, float y) { return Ellipse(x, y, cx + 1.0f, cy + 2.0f, rx, ry); },
        [](float, float) {
          return Color{0.0f, 0.0f, 0.0f, 0.35f};
        },
        2.0f);
    c.Fill(
        cx - rx - 2, cy - ry - 2, cx + rx + 2, cy + ry + 2,
        [&](float x, float y) { return Ellipse(x, y, cx, cy, rx, ry); },
        [&](float, float y) {
          return Mix(Shade(stone, 1.25f), Shade(stone, 0.8f), Smoothstep(cy - ry, cy + ry, y));
        });
  }
}

void Blades(PixelCanvas& c, const Palette& p, uint32_t seed, int count) {
  for (int i = 0; i < count; ++i) {
    const auto u = static_cast<uint32_t>(i);
    const float bx = 5.0f + (kS - 10.0f) * Hash01(u, 1, seed);
    const float by = 10.0f + (kS - 13.0f) * Hash01(u, 2, seed);
    const float len = 5.0f + 6.0f * Hash01(u, 3, seed);
    const float lean = (Hash01(u, 4, seed) - 0.5f) * 8.0f;
    const float t = Hash01(u, 5, seed);
    // Splits the blades into a dark and a bright group: t = 0.2 lies 40% of the way from grassDark
    // to grass, t = 0.725 halfway from grass to grassBlade.
    const Color col = t < 0.45f ? Mix(p.grassDark, p.grass, t * 2.0f)
                                : Mix(p.grass, p.grassBlade, (t - 0.45f) / 0.55f);
    // A curved blade: the tip bends further than the middle.
    const float mx = bx + lean * 0.35f;
    const float my = by - len * 0.55f;
    const float tx = bx + lean;
    const float ty = by - len;
    c.Fill(
        std::min(bx, tx) - 3, ty - 3, std::max(bx, tx) + 3, by + 3,
        [&](float x, float y) {
          // Measures height along the blade, 0 at the root and 1 at the tip, to taper w from 1.5
          // to 0.4. The minimum of the two segments joins them into one shape.
          const float along = std::clamp((by - y) / len, 0.0f, 1.0f);
          const float w = 1.5f - 1.1f * along;
          return std::min(Segment(x, y, bx, by, mx, my, w), Segment(x, y, mx, my, tx, ty, w));
        },
        [&](float, float) { return col; });
  }
}

void Glint(PixelCanvas& c, float cx, float cy, float r, Color col) {
  c.Fill(
      cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
      [&](float x, float y) {
        // Folding both axes lets one formula serve all four points. For r = 9 the points reach 9
        // pixels along the axes but the waist just 1.8 along each axis on the diagonal. The later
        // factor 0.35 flattens the steep slope of the formula, so the edges are still smoothed.
        const float dx = std::abs(x - cx);
        const float dy = std::abs(y - cy);
        // A four-pointed sparkle: two thin diamonds crossed.
        return std::min(dx * 4.0f + dy - r, dy * 4.0f + dx - r) * 0.35f;
      },
      [&](float, float) { return col; });
}

void PaintGround(PixelCanvas& c, const Palette& p) {
  // The base covers the whole tile and so must come first; CellEdge comes last so that it darkens
  // the stones and dots as well.
  NoisyBase(c, p.groundDark, p.ground, 11, 1.1f);
  Speckles(c, 21, 8, 0.45f, 0.8f, 1.9f, p.groundSpeck, p.groundDark);
  Pebbles(c, 31, 4, p.groundSpeck);
  CellEdge(c, 0.28f);
}

void PaintGrass(PixelCanvas& c, const Palette& p) {
  NoisyBase(c, p.grassDark, p.grass, 12, 1.0f);
  Speckles(c, 22, 8, 0.3f, 0.7f, 1.4f, Shade(p.grass, 1.15f), p.grassDark);
  Blades(c, p, 32, 170);
  CellEdge(c, 0.25f);
}

void PaintGold(PixelCanvas& c, const Palette& p) {
  NoisyBase(c, Shade(p.gold, 0.85f), p.gold, 13, 0.8f);
  // A diagonal sheen.
  c.Fill(Everywhere(), [&](float x, float y) {
    // The sheen is centred on the line x + y = 102.4. Its alpha falls from 0.35 there to 0.175 at
    // d = 13 and to nothing at 26.
    const float d = std::abs((x + y) - kS * 0.8f);
    return WithAlpha(p.goldLight, 0.35f * (1.0f - Smoothstep(0.0f, 26.0f, d)));
  });
  // Bevel: lit top-left, shaded bottom-right.
  c.Fill(
      [](float x, float y) { return -RoundRect(x, y, kS / 2, kS / 2, kS / 2 - 5, kS / 2 - 5, 8); },
      [&](float x, float y) {
        // The distance above selects the 5-pixel border outside an inset box. The diagonal from
        // top right to bottom left then splits that border into a lit and a shaded half.
        return (x + y < kS) ? WithAlpha(p.goldLight, 0.55f) : Color{0.3f, 0.15f, 0.0f, 0.4f};
      });
  Speckles(c, 23, 16, 0.35f, 0.7f, 1.2f, p.goldLight, Shade(p.gold, 0.7f));
  Glint(c, 38, 34, 9, WithAlpha(Color::White(), 0.9f));
  Glint(c, 92, 84, 6, WithAlpha(Color::White(), 0.75f));
  CellEdge(c, 0.2f);
}

void PaintShallow(PixelCanvas& c, const Palette& p) {
  NoisyBase(c, Shade(p.shallow, 0.85f), p.shallow, 14, 0.9f);
  const Noise wobble(24, 4);
  // Ripple lines of foam that wrap around the tile.
  c.Fill(Everywhere(), [&](float x, float y) {
    const float w = wobble.At(x / 32.0f, y / 32.0f) * 10.0f;
    // The phase makes four turns down the tile and one across it, both whole numbers, so the
    // slanted ripples meet at every edge. The wobble wraps too and bends the lines without
    // breaking that.
    const float s = std::sin(2.0f * kPi * (y + w) / 32.0f + 2.0f * kPi * x / 128.0f);
    // Keeps just the crest of the sine: s above 0.82 spans roughly 6 of each 32 pixels, which
    // turns broad waves into thin foam lines.
    const float line = Smoothstep(0.82f, 0.97f, s);
    return WithAlpha(p.shallowFoam, 0.65f * line);
  });
  Speckles(c, 34, 8, 0.25f, 0.6f, 1.3f, p.shallowFoam, Shade(p.shallow, 0.7f));
  CellEdge(c, 0.18f);
}

void PaintWater(PixelCanvas& c, const Palette& p, int frame) {
  // The remainder lets the caller pass a running frame counter. Frame kTileFrames gives f = 0
  // again, the same picture as a drift of 4, one whole noise period.
  const int f = frame % art_names::kTileFrames;
  // Both noise fields drift one full period over the animation, so the last frame leads into
  // the first.
  const float drift = 4.0f * static_cast<float>(f) / static_cast<float>(art_names::kTileFrames);
  const Noise depth(15, 4);
  c.Fill(Everywhere(), [&](float x, float y) {
    const float n = depth.Fractal(x / 32.0f + drift, y / 32.0f, 3);
    // Weights the mix towards deep water: n up to 0.3 is pure waterDeep, while n = 0.5 is just 32%
    // of the way to waterLight.
    return Mix(p.waterDeep, p.waterLight, std::clamp((n - 0.3f) * 1.6f, 0.0f, 1.0f));
  });
  // Caustics: bright wavy lines where two drifting noise fields meet.
  const Noise a(25, 4);
  const Noise b(26, 4);
  c.Fill(Everywhere(), [&](float x, float y) {
    // One field moves along x and the other along y, so their crossings change shape instead of
    // sliding as a fixed pattern. A difference of 0.0175 gives half the line's strength, and 0.035
    // or more gives none.
    const float na = a.Fractal(x / 32.0f + drift, y / 32.0f, 2);
    const float nb = b.Fractal(x / 32.0f, y / 32.0f - drift, 2);
    const float line = 1.0f - Smoothstep(0.0f, 0.035f, std::abs(na - nb));
    return WithAlpha(p.waterGlint, 0.55f * line);
  });
}

void PaintSelection(PixelCanvas& c, const Palette& p) {
  const float half = kS / 2 - 6.0f;
  // The absolute distance turns the filled box into a band along its outline. This wide-feathered
  // glow lies under the crisp line that follows.
  c.Fill([&](float x,
             float y) { return std::abs(RoundRect(x, y, kS / 2, kS / 2, half, half, 14)) - 3; },
         [&](float, float) { return WithAlpha(p.selection, 0.35f); }, 8.0f);
  c.Fill([&](float x,
             float y) { return std::abs(RoundRect(x, y, kS / 2, kS / 2, half, half, 14)) - 2.2f; },
         [&](float, float) { return p.selection; });
  // Brackets over the corners.
  c.Fill(
      [&](float x, float y) {
        const float ring = std::abs(RoundRect(x, y, kS / 2, kS / 2, half, half, 14)) - 4.5f;
        const float dx = std::abs(x - kS / 2);
        const float dy = std::abs(y - kS / 2);
        // Zero or less just where dx and dy are both at least 36, so taking the maximum with the
        // ring keeps four corner pieces and drops the middle of each side.
        const float corner = std::max(36.0f - dx, 36.0f - dy);
        return std::max(ring, corner);
      },
      [&](float, float) { return Shade(p.selection, 1.4f); });
}

void PaintHighlight(PixelCanvas& c, const Palette& p) {
  const float half = kS / 2 - 4.0f;
  c.Fill([&](float x, float y) { return RoundRect(x, y, kS / 2, kS / 2, half, half, 18); },
         [&](float x, float y) {
           // Depth inside the box, used to brighten the rim: alpha is 0.58 at the outline, 0.38 at
           // 15 pixels in and 0.18 from 30 inwards.
           const float e = -RoundRect(x, y, kS / 2, kS / 2, half, half, 18);
           return WithAlpha(p.highlight, 0.18f + 0.4f * (1.0f - Smoothstep(0.0f, 30.0f, e)));
         },
         2.0f);
  // The hash inputs are constants, so the six sparkles sit in the same places on every repaint.
  for (int i = 0; i < 6; ++i) {
    const auto u = static_cast<uint32_t>(i);
    Glint(c, 16.0f + 96.0f * Hash01(u, 1, 26), 16.0f + 96.0f * Hash01(u, 2, 26),
          3.0f + 3.0f * Hash01(u, 3, 26), WithAlpha(Shade(p.highlight, 1.5f), 0.8f));
  }
}

void PaintAdd(PixelCanvas& c, const Palette& p) {
  const float half = kS / 2 - 10.0f;
  c.Fill([&](float x, float y) { return RoundRect(x, y, kS / 2, kS / 2, half, half, 16); },
         [&](float, float y) {
           return Mix(Color{0, 0, 0, 0.22f}, Color{0, 0, 0, 0.38f}, y / kS);
         });
  // Dashes along the border: the perimeter split by angle around the centre.
  c.Fill(
      [&](float x, float y) {
        const float ring = std::abs(RoundRect(x, y, kS / 2, kS / 2, half, half, 16)) - 2.5f;
        const float a = std::atan2(y - kS / 2, x - kS / 2);
        // Sixteen whole waves fit around the centre, so the pattern closes where atan2 jumps from
        // pi to -pi. The maximum below keeps the ring where the sine is positive, leaving 16
        // dashes and 16 gaps.
        const float dash = std::sin(a * 16.0f) * 6.0f;
        return std::max(ring, -dash);
      },
      [&](float, float) { return WithAlpha(p.addCell, 0.8f); });
  // Joins both bars into one distance, so the translucent shadow is not blended twice where they
  // cross. The offset lets the same shape serve as shadow and symbol.
  auto plus = [](float x, float y, float ox, float oy) {
    const float h = Segment(x, y, kS / 2 - 22 + ox, kS / 2 + oy, kS / 2 + 22 + ox, kS / 2 + oy, 7);
    const float v = Segment(x, y, kS / 2 + ox, kS / 2 - 22 + oy, kS / 2 + ox, kS / 2 + 22 + oy, 7);
    return std::min(h, v);
  };
  c.Fill([&](float x, float y) { return plus(x, y, 1.5f, 3.0f); },
         [](float, float) {
           return Color{0, 0, 0, 0.35f};
         },
         2.5f);
  c.Fill([&](float x, float y) { return plus(x, y, 0, 0); },
         [&](float, float y) { return Mix(Shade(p.addCell, 1.3f), p.addCell, y / kS); });
}

void PaintInvisible(PixelCanvas& c, const Palette& p) {
  const Noise noise(16, 4);
  c.Fill(Everywhere(), [&](float x, float y) {
    // Diagonal hatching with a period that divides the tile, so it runs on across cells, over a
    // faint cloudy wash.
    const float s = std::sin(2.0f * kPi * (x + y) / 16.0f);
    const float n = noise.Fractal(x / 32.0f, y / 32.0f, 2);
    // Alpha stays low so that whatever lies behind shows through: with n = 0.5 it is 0.31 on a
    // stripe and 0.15 between stripes.
    return WithAlpha(Shade(p.invisible, 0.8f + 0.5f * n),
                     0.1f + 0.1f * n + 0.16f * Smoothstep(0.3f, 0.9f, s));
  });
}

}  // namespace

bool PaintTile(std::string_view name, const Palette& palette, int frame, PixelCanvas& out) {
  // Every painter blends over existing pixels, so each call starts from a fresh transparent
  // canvas. This happens before the name is checked, so an unknown name also replaces out, with a
  // blank tile.
  out = PixelCanvas(kSize, kSize);
  if (name == "tile_ground") {
    PaintGround(out, palette);
  } else if (name == "tile_grass") {
    PaintGrass(out, palette);
  } else if (name == "tile_gold") {
    PaintGold(out, palette);
  } else if (name == "tile_shallow") {
    PaintShallow(out, palette);
  } else if (name == "tile_water") {
    // The one animated tile; the other painters take no frame, so their result is the same for any
    // value.
    PaintWater(out, palette, frame);
  } else if (name == "tile_selection") {
    PaintSelection(out, palette);
  } else if (name == "tile_highlight") {
    PaintHighlight(out, palette);
  } else if (name == "tile_add") {
    PaintAdd(out, palette);
  } else if (name == "tile_invisible") {
    PaintInvisible(out, palette);
  } else {
    return false;
  }
  return true;
}

}  // namespace platform::art
