#include <array>
#include <cmath>
#include <vector>

#include "platform/art/ArtMath.h"
#include "platform/art/ArtPainters.h"

namespace platform::art {
namespace {

using engine::Color;
using engine::Vector2;

// The burst of a merge: a bright core, a ring thrown outwards and eight rays between them, in
// the edition's selection colour fading to white at the centre. Drawn big and soft; the clip
// scales it up and lets the renderer's tint fade it.
void PaintMergeBurst(PixelCanvas& c, const Palette& p) {
  const float cx = 64.0f;
  const float cy = 64.0f;
  const Color ring = p.selection;
  const Color ray = p.goldLight;
  // A soft dark halo under the rays, so the light burst reads on a light disc too.
  c.Fill([&](float x, float y) { return Circle(x, y, cx, cy, 30.0f); },
         [](float, float) {
           return Color{0, 0, 0, 0.22f};
         },
         26.0f);
  c.Fill([&](float x, float y) { return Ring(x, y, cx, cy, 54.0f, 4.0f); },
         [&](float, float) { return ring; }, 2.5f);
  c.Fill([&](float x, float y) { return Ring(x, y, cx, cy, 54.0f, 1.2f); },
         [](float, float) { return Color::White(); }, 1.5f);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4.0f + kPi / 8.0f;
    const float reach = (i % 2 == 0) ? 48.0f : 38.0f;
    const float ax = cx + std::cos(a) * 16.0f;
    const float ay = cy + std::sin(a) * 16.0f;
    const float bx = cx + std::cos(a) * reach;
    const float by = cy + std::sin(a) * reach;
    c.Fill([&](float x, float y) { return Segment(x, y, ax, ay, bx, by, 4.5f); },
           [&](float x, float y) {
             const float t = std::hypot(x - cx, y - cy) / reach;
             return Mix(Color::White(), ray, t);
           },
           1.5f);
  }
  std::array<Vector2, 8> star{};
  StarPoints(cx, cy, 26.0f, 9.0f, 4, star);
  c.Fill([&](float x, float y) { return Polygon(x, y, star); },
         [&](float, float) { return Mix(Color::White(), ray, 0.25f); }, 1.5f);
}

// A cell's shape in white, lit from the top, for the bought-cell effect to tint: the colour the
// effect asks for is the colour of its face.
void PaintTileAppear(PixelCanvas& c) {
  c.Fill([](float x, float y) { return RoundRect(x, y, 64, 64, 60, 60, 14); },
         [](float, float) {
           return Color{1, 1, 1, 0.45f};
         },
         10.0f);
  c.Fill([](float x, float y) { return RoundRect(x, y, 64, 64, 54, 54, 10); },
         [](float, float y) { return Mix(Color::White(), Color::Hex(0xD8D8D8), y / 128.0f); });
  c.Fill([](float x, float y) { return std::abs(RoundRect(x, y, 64, 64, 50, 50, 8)) - 1.5f; },
         [](float, float) { return Color::White(); });
  // Sparkles on two corners.
  for (const Vector2 at : {Vector2{30, 28}, Vector2{98, 94}}) {
    std::array<Vector2, 8> star{};
    StarPoints(at.x, at.y, 12.0f, 3.0f, 4, star);
    c.Fill([&](float x, float y) { return Polygon(x, y, star); },
           [](float, float) { return Color::White(); });
  }
}

// The attention mark: a disc whose face is pure white, so that the tint the game gives it is the
// colour the player sees, with a thin dark outline and a white lit rim that read on any button.
void PaintDot(PixelCanvas& c) {
  c.Fill([](float x, float y) { return Circle(x, y, 32, 33.5f, 27); },
         [](float, float) {
           return Color{0, 0, 0, 0.35f};
         },
         3.0f);
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 26); },
         [](float, float) { return Color::Hex(0x202020); });
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 23); },
         [](float, float) { return Color::White(); });
}

// The mark on the chest button that a new cell can be bought: the edition's buyable-cell tile,
// small, with a gold plus on it.
void PaintCellBadge(PixelCanvas& c, const Palette& p) {
  c.Fill([](float x, float y) { return RoundRect(x, y, 48, 50, 40, 40, 12); },
         [](float, float) {
           return Color{0, 0, 0, 0.4f};
         },
         4.0f);
  c.Fill([](float x, float y) { return RoundRect(x, y, 48, 48, 40, 40, 12); },
         [&](float, float y) { return Mix(p.grassBlade, p.grass, y / 96.0f); });
  c.Fill([](float x, float y) { return std::abs(RoundRect(x, y, 48, 48, 38, 38, 10)) - 2.0f; },
         [&](float, float) { return p.goldLight; });
  auto plus = [](float x, float y) {
    return std::min(RoundRect(x, y, 48, 48, 24, 7, 3), RoundRect(x, y, 48, 48, 7, 24, 3));
  };
  c.Fill([&](float x, float y) { return plus(x, y - 2.0f); },
         [](float, float) {
           return Color{0, 0, 0, 0.35f};
         },
         2.0f);
  c.Fill(plus, [&](float, float y) { return Mix(p.goldLight, p.gold, (y - 24) / 48.0f); });
}

// A white chevron pointing right, with a soft dark edge: the list's "more this way" arrow,
// turned for the left edge and tinted by the scene.
void PaintChevron(PixelCanvas& c) {
  const std::vector<Vector2> arrow{{10, 8}, {22, 8}, {40, 48}, {22, 88}, {10, 88}, {28, 48}};
  c.Fill([&](float x, float y) { return Polygon(x, y, arrow) - 2.5f; },
         [](float, float) {
           return Color{0, 0, 0, 0.45f};
         },
         3.0f);
  c.Fill([&](float x, float y) { return Polygon(x, y, arrow); },
         [](float, float) { return Color::White(); });
}

}  // namespace

bool PaintEffect(std::string_view name, const Palette& palette, PixelCanvas& out) {
  if (name == "fx_merge_burst") {
    out = PixelCanvas(128, 128);
    PaintMergeBurst(out, palette);
  } else if (name == "fx_tile_appear") {
    out = PixelCanvas(128, 128);
    PaintTileAppear(out);
  } else if (name == "mark_dot") {
    out = PixelCanvas(64, 64);
    PaintDot(out);
  } else if (name == "chevron") {
    out = PixelCanvas(48, 96);
    PaintChevron(out);
  } else if (name == "badge_cell") {
    out = PixelCanvas(96, 96);
    PaintCellBadge(out, palette);
  } else {
    return false;
  }
  return true;
}

}  // namespace platform::art
