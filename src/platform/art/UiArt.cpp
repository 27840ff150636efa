/*
 * Paints the interface pictures in code. PaintUi maps a name to a canvas size and a painter, and
 * the painter reads its measurements back from that canvas. Each painter stacks Fill calls that
 * pair a shape function, negative inside the shape, with a colour function, so later calls land on
 * top and their order is part of the picture.
 */
#include <cmath>

#include "platform/art/ArtMath.h"
#include "platform/art/ArtPainters.h"

namespace platform::art {
namespace {

using engine::Color;

// On the 96 by 96 canvas the shadow spans y 6 to 94 and the body y 4 to 90, so the shadow shows
// four pixels below the body.
void PaintPanel(PixelCanvas& c, const Palette& p) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float cx = w / 2;
  const float cy = h / 2;
  // A shadow under the lower edge, inside the picture so 9-slicing keeps it.
  c.Fill([&](float x, float y) { return RoundRect(x, y, cx, cy + 2, cx - 3, cy - 4, 22); },
         [](float, float) {
           return Color{0, 0, 0, 0.45f};
         },
         4.0f);
  c.Fill([&](float x, float y) { return RoundRect(x, y, cx, cy - 1, cx - 4, cy - 5, 20); },
         [&](float, float y) { return Mix(p.panelTop, p.panelBottom, Smoothstep(4, h - 6, y)); });
  // Rim and an inner lit line.
  c.Fill(
      [&](float x, float y) {
        // The absolute distance to the outline less 1.6 leaves a ring 3.2 pixels wide, centred on
        // that outline.
        return std::abs(RoundRect(x, y, cx, cy - 1, cx - 5.5f, cy - 6.5f, 19)) - 1.6f;
      },
      [&](float, float) { return p.panelRim; });
  c.Fill(
      [&](float x, float y) {
        return std::abs(RoundRect(x, y, cx, cy - 1, cx - 10, cy - 11, 15)) - 0.6f;
      },
      [&](float, float y) { return WithAlpha(Color::White(), 0.22f * (1.0f - y / h)); });
}

void PaintButton(PixelCanvas& c, const Palette& p, bool pressed) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float cx = w / 2;
  const float r = 26;
  // With h at 80 the raised face spans y 3 to 70 and the pressed one 8 to 75. Both are 67 tall, so
  // pressing slides the face down 5 pixels without resizing it; changing lip or top alone breaks
  // that match.
  const float lip = pressed ? 1.0f : 6.0f;  // the darker base a raised button stands on
  const float top = pressed ? 8.0f : 3.0f;
  const float bottom = h - 4.0f;
  const float face = bottom - lip;
  const Color faceTop = pressed ? Shade(p.buttonTop, 0.85f) : p.buttonTop;
  const Color faceBottom = pressed ? Shade(p.buttonBottom, 0.85f) : p.buttonBottom;
  c.Fill(
      [&](float x, float y) {
        return RoundRect(x, y, cx, (top + bottom) / 2 + 1.5f, cx - 2, (bottom - top) / 2, r);
      },
      [](float, float) {
        return Color{0, 0, 0, 0.4f};
      },
      3.0f);
  // The base lies under the whole face, and the face drawn next leaves a strip of height lip
  // showing at the bottom.
  c.Fill(
      [&](float x, float y) {
        return RoundRect(x, y, cx, (top + bottom) / 2, cx - 3, (bottom - top) / 2, r);
      },
      [&](float, float) { return Shade(p.buttonBottom, 0.6f); });
  c.Fill(
      [&](float x, float y) {
        return RoundRect(x, y, cx, (top + face) / 2, cx - 3, (face - top) / 2, r);
      },
      [&](float, float y) { return Mix(faceTop, faceBottom, Smoothstep(top, face, y)); });
  c.Fill(
      [&](float x, float y) {
        // The radius shrinks by 1 along with the inset, so the rim stays parallel to the face's
        // edge round the corners.
        return std::abs(
                   RoundRect(x, y, cx, (top + face) / 2, cx - 4, (face - top) / 2 - 1, r - 1)) -
               1.2f;
      },
      [&](float, float) { return WithAlpha(p.buttonRim, pressed ? 0.5f : 0.85f); });
  // Gloss over the upper half.
  const float gy = top + (face - top) * 0.3f;
  c.Fill(
      [&](float x, float y) { return RoundRect(x, y, cx, gy, cx - 14, (face - top) * 0.16f, 10); },
      [&](float, float) {
        return Color{1, 1, 1, pressed ? 0.12f : 0.28f};
      },
      3.0f);
}

void PaintBackground(PixelCanvas& c, const Palette& p) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const Noise noise(51, 6);
  c.Fill([](float, float) { return -1.0f; },
         [&](float x, float y) {
           // Noise shifts the gradient position a little, and the clamp keeps the sum within 0 to
           // 1 near the top and bottom. At mid-height a noise value of 0.75 gives 0.5 + 0.25 *
           // 0.12 = 0.53.
           const float n = noise.Fractal(x / 60.0f, y / 60.0f, 3) - 0.5f;
           return Mix(p.backgroundTop, p.backgroundBottom,
                      std::clamp(y / h + n * 0.12f, 0.0f, 1.0f));
         });
  if (p.name == "lumenta") {
    // A faint aurora band and a sky of stars, thicker near the top.
    c.Fill([](float, float) { return -1.0f; },
           [&](float x, float y) {
             // The sine makes one full wave across the width, and the glow falls off as a bell
             // curve around it: 30 pixels away the factor is exp(-0.5), so alpha drops from 0.16
             // to about 0.10.
             const float band = y - (h * 0.28f + std::sin(x / w * 2.0f * kPi) * 40.0f);
             return Hsv(170, 0.6f, 0.9f, 0.16f * std::exp(-band * band / 1800.0f));
           });
    for (int i = 0; i < 140; ++i) {
      const auto u = static_cast<uint32_t>(i);
      const float sx = w * Hash01(u, 1, 52);
      // The power pulls stars upward: a hash of 0.5 becomes 0.33, about y 211 of 640.
      const float sy = h * std::pow(Hash01(u, 2, 52), 1.6f);
      // Cubing makes large stars rare: a hash of 0.5 gives radius 0.66, and it takes about 0.81 to
      // pass 1.2 and earn the halo below.
      const float r = 0.5f + 1.3f * std::pow(Hash01(u, 3, 52), 3.0f);
      const float a = 0.4f + 0.6f * Hash01(u, 4, 52);
      c.Fill(
          sx - 6, sy - 6, sx + 6, sy + 6, [&](float x, float y) { return Circle(x, y, sx, sy, r); },
          [&](float, float) { return WithAlpha(p.backgroundAccent, a); });
      if (r > 1.2f) {
        c.Fill(
            sx - 8, sy - 8, sx + 8, sy + 8,
            [&](float x, float y) { return Circle(x, y, sx, sy, r); },
            [&](float, float) { return WithAlpha(p.backgroundAccent, 0.25f); }, 6.0f);
      }
    }
  } else {
    // A low warm sun and rolling hills in two layers; fireflies over them.
    c.Fill([&](float x, float y) { return Circle(x, y, w * 0.7f, h * 0.42f, 40); },
           [&](float, float) { return WithAlpha(p.backgroundAccent, 0.5f); }, 60.0f);
    for (int layer = 0; layer < 2; ++layer) {
      const float base = h * (layer == 0 ? 0.62f : 0.74f);
      const float amp = layer == 0 ? 26.0f : 18.0f;
      const Color col = Mix(p.backgroundBottom, Color::Hex(0x1C2A10), layer == 0 ? 0.35f : 0.6f);
      c.Fill(
          [&](float x, float y) {
            // y grows downward, so hill - y is negative below the ridge and the fill reaches the
            // bottom. The higher ridge is painted first, so the lower one covers its foot.
            const float hill = base + amp * std::sin(x / w * kPi * (2.0f + layer) + layer * 1.3f);
            return hill - y;
          },
          [&](float, float y) { return Mix(col, Shade(col, 0.7f), (y - base) / (h - base)); },
          1.5f);
    }
    for (int i = 0; i < 40; ++i) {
      const auto u = static_cast<uint32_t>(i);
      const float sx = w * Hash01(u, 1, 53);
      // Heights run from 0.45 to 0.95 of h, so many of these dots fall on the hills and must be
      // drawn after them.
      const float sy = h * (0.45f + 0.5f * Hash01(u, 2, 53));
      c.Fill(
          sx - 8, sy - 8, sx + 8, sy + 8,
          [&](float x, float y) { return Circle(x, y, sx, sy, 1.2f); },
          [&](float, float) { return WithAlpha(p.backgroundAccent, 0.7f); }, 3.0f);
    }
  }
}

}  // namespace

// An unknown name returns false and leaves out untouched. The canvas is replaced before painting
// because the painters take their measurements from it.
bool PaintUi(std::string_view name, const Palette& palette, PixelCanvas& out) {
  if (name == "panel") {
    out = PixelCanvas(96, 96);
    PaintPanel(out, palette);
  } else if (name == "button" || name == "button_pressed") {
    out = PixelCanvas(128, 80);
    PaintButton(out, palette, name == "button_pressed");
  } else if (name == "background") {
    out = PixelCanvas(360, 640);
    PaintBackground(out, palette);
  } else {
    return false;
  }
  return true;
}

PixelCanvas PaintRoundedRect(int size, float radius) {
  PixelCanvas c(size, size);
  const float half = static_cast<float>(size) / 2.0f;
  // Half extents of half the size make the shape touch all four canvas edges. A radius of size / 2
  // gives a circle.
  c.Fill([&](float x, float y) { return RoundRect(x, y, half, half, half, half, radius); },
         [](float, float) { return Color::White(); });
  return c;
}

}  // namespace platform::art
