/*
 * Paints the 96 by 96 icons, chosen by name in PaintIcon. Each painter stacks Fill calls, where a
 * shape function, negative inside the shape, says where to paint and a colour function says what;
 * later calls cover earlier ones, so shadows and glows come first and highlights last. Coordinates
 * are literal positions on the 96 grid, centred on or near 48.
 */
#include <array>
#include <cmath>
#include <vector>

#include "platform/art/ArtMath.h"
#include "platform/art/ArtPainters.h"

namespace platform::art {
namespace {

using engine::Color;
using engine::Vector2;

void Sparkle(PixelCanvas& c, float cx, float cy, float r) {
  c.Fill(
      cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
      [&](float x, float y) {
        const float dx = std::abs(x - cx);
        const float dy = std::abs(y - cy);
        // Two thin diamonds, one upright and one on its side, joined by taking the smaller value.
        // With r = 9 the spikes reach 9 pixels out and taper from 2.25 pixels to either side. The
        // factor of 0.35 offsets how steeply the value rises across a spike's edge.
        return std::min(dx * 4.0f + dy - r, dy * 4.0f + dx - r) * 0.35f;
      },
      [](float, float) { return Color::White(); });
}

// A cut gem: a flat table on top, a crown of facets and a pointed pavilion below, each facet its
// own shade of the hue.
void PaintCrystal(PixelCanvas& c, float hue) {
  // The facets share these corners, so moving one reshapes every facet that uses it and no gap
  // opens between them.
  const Vector2 tl{28, 22}, tr{68, 22}, ol{10, 40}, orr{86, 40}, tip{48, 88};
  const Vector2 ml{34, 40}, mr{62, 40};
  // The facets keep the gem's hue and vary only saturation and brightness. The ones on the right
  // are deeper and darker than those on the left, as if lit from the left.
  auto facet = [&](std::initializer_list<Vector2> pts, float sat, float val) {
    const std::vector<Vector2> v(pts);
    c.Fill([&](float x, float y) { return Polygon(x, y, v); },
           [&](float, float) { return Hsv(hue, sat, val); }, 1.0f);
  };
  // Soft glow behind.
  c.Fill([](float x, float y) { return Circle(x, y, 48, 52, 34); },
         [&](float, float) { return Hsv(hue, 0.6f, 1.0f, 0.35f); }, 18.0f);
  facet({tl, tr, mr, ml}, 0.35f, 1.0f);  // table
  facet({ol, tl, ml}, 0.55f, 0.95f);     // crown left
  facet({tr, orr, mr}, 0.75f, 0.8f);     // crown right
  facet({ol, ml, tip}, 0.7f, 0.85f);     // pavilion left
  facet({ml, mr, tip}, 0.6f, 0.95f);     // pavilion middle
  facet({mr, orr, tip}, 0.9f, 0.6f);     // pavilion right
  // The corners must follow the edge in order. The two inner points of the crown, ml and mr, are
  // left out because they lie inside the silhouette.
  const std::vector<Vector2> outline{tl, tr, orr, tip, ol};
  c.Fill([&](float x, float y) { return std::abs(Polygon(x, y, outline)) - 1.2f; },
         [&](float, float) { return Hsv(hue, 0.9f, 0.35f); });
  Sparkle(c, 36, 30, 9);
  Sparkle(c, 70, 58, 5);
}

void PaintCoin(PixelCanvas& c) {
  const Color gold = Color::Hex(0xF0B83A);
  c.Fill([](float x, float y) { return Circle(x, y, 49, 52, 40); },
         [](float, float) {
           return Color{0, 0, 0, 0.3f};
         },
         4.0f);
  // Edge: a darker disc shifted down gives the coin its thickness.
  c.Fill([](float x, float y) { return Circle(x, y, 48, 51, 40); },
         [](float, float) { return Color::Hex(0xA8701A); });
  // The face is 1 pixel smaller than the darker disc and 4 higher. The disc ends at y = 91 and the
  // face at 86, which leaves an edge 5 pixels thick at the bottom.
  c.Fill([](float x, float y) { return Circle(x, y, 48, 47, 39); },
         [&](float x, float y) {
           // The divisor of 110 is about the sum's full range over the face, 2 x 39 x 1.41, so the
           // gradient runs from 0 at the upper left rim to 1 at the lower right.
           const float t = ((x - 48) + (y - 47)) / 110.0f + 0.5f;
           return Mix(Shade(gold, 1.35f), Shade(gold, 0.85f), t);
         });
  c.Fill([](float x, float y) { return Ring(x, y, 48, 47, 31, 1.6f); },
         [](float, float) { return Color::Hex(0xB9821F); });
  std::array<Vector2, 10> star{};
  StarPoints(48, 48, 20, 8.5f, 5, star);
  // Moving the sample point back by 1 and 1.5 moves the star right and down by as much; the dark
  // copy shows beside the bright one as if the star were raised.
  c.Fill([&](float x, float y) { return Polygon(x - 1.0f, y - 1.5f, star); },
         [](float, float) { return Color::Hex(0xA26B16); });
  c.Fill([&](float x, float y) { return Polygon(x, y, star); },
         [](float, float y) {
           return Mix(Color::Hex(0xFFF2B8), Color::Hex(0xF6C64C), (y - 28) / 40);
         });
  // Shine across the upper left.
  c.Fill([](float x, float y) { return Ellipse(x, y, 34, 28, 16, 8); },
         [](float, float) {
           return Color{1, 1, 1, 0.35f};
         },
         6.0f);
  Sparkle(c, 70, 24, 8);
}

// A red warning disc with a white cross: shown beside an element held outside the field, where
// letting go destroys it.
void PaintDestroy(PixelCanvas& c) {
  c.Fill([](float x, float y) { return Circle(x, y, 49, 52, 40); },
         [](float, float) {
           return Color{0, 0, 0, 0.3f};
         },
         4.0f);
  c.Fill([](float x, float y) { return Circle(x, y, 48, 48, 40); },
         [](float x, float y) {
           const float t = ((x - 48) + (y - 48)) / 110.0f + 0.5f;
           return Mix(Color::Hex(0xF26B5B), Color::Hex(0xB3261E), t);
         });
  c.Fill([](float x, float y) { return Ring(x, y, 48, 48, 36, 2.0f); },
         [](float, float) {
           return Color{1, 1, 1, 0.55f};
         });
  // Two bars crossing at the centre, each a rectangle turned by 45 degrees.
  const float h = 20.0f;  // half length
  const float w = 5.5f;   // half width
  auto bar = [&](float angle) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    // Turns a point about the centre (48, 48), with u along the bar and v across it. At 45 degrees
    // the corner (20, 5.5) lands at about (58.3, 66.0).
    auto at = [&](float u, float v) { return Vector2{48 + u * ca - v * sa, 48 + u * sa + v * ca}; };
    // The corners go round the rectangle in order; swapping two of them would make the outline
    // cross itself.
    return std::vector<Vector2>{at(-h, -w), at(h, -w), at(h, w), at(-h, w)};
  };
  // A quarter of pi each way, in radians. The bars reach about 21 pixels from the centre, well
  // inside the white ring at 36.
  for (float angle : {0.785398f, -0.785398f}) {
    const std::vector<Vector2> pts = bar(angle);
    c.Fill([&](float x, float y) { return Polygon(x, y, pts); },
           [](float, float) { return Color::White(); });
  }
}

// A gold star with a darker rim: the rating dialog's stars.
void PaintStar(PixelCanvas& c) {
  std::array<Vector2, 10> star{};
  StarPoints(48, 50, 42, 18, 5, star);
  c.Fill([&](float x, float y) { return Polygon(x, y - 3.0f, star); },
         [](float, float) {
           return Color{0, 0, 0, 0.3f};
         },
         4.0f);
  c.Fill([&](float x, float y) { return Polygon(x, y, star); },
         [](float, float) { return Color::Hex(0xB7791F); });
  // A smaller star painted over the dark one, which stays visible around it as the rim. Its centre
  // is 1 pixel lower.
  std::array<Vector2, 10> inner{};
  StarPoints(48, 51, 36, 15, 5, inner);
  c.Fill([&](float x, float y) { return Polygon(x, y, inner); },
         [](float, float y) {
           return Mix(Color::Hex(0xFFF3B0), Color::Hex(0xF5B82E), (y - 14) / 70);
         });
}

// A white cog: the options button.
void PaintOptions(PixelCanvas& c) {
  constexpr int kTeeth = 8;
  auto cog = [](float x, float y) {
    const float dx = x - 48.0f;
    const float dy = y - 48.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float angle = std::atan2(dy, dx);
    // The cosine goes through eight full waves in one turn, giving eight teeth. The threshold of
    // 0.25 makes a tooth take up about 42 percent of each wave and the gap the rest. The outer
    // radius is 40 on a tooth and 31 between teeth.
    const float tooth = std::cos(angle * kTeeth) > 0.25f ? 40.0f : 31.0f;
    // The second term is positive within 14 pixels of the centre, and taking the larger value cuts
    // that circle out as the hole.
    return std::max(r - tooth, 14.0f - r);
  };
  // The same shape sampled 2 pixels higher, so the shadow lies 2 pixels lower, and the hole is
  // kept in it too.
  c.Fill([&](float x, float y) { return cog(x, y - 2.0f); },
         [](float, float) {
           return Color{0, 0, 0, 0.3f};
         },
         3.0f);
  c.Fill(cog,
         [](float, float y) { return Mix(Color::White(), Color::Hex(0xC9D6DF), (y - 8) / 80); });
}

}  // namespace

// The canvas is replaced before the name is compared, so an unknown name returns false with the
// earlier contents of out gone. The two crystals differ only in the hue passed on.
bool PaintIcon(std::string_view name, PixelCanvas& out) {
  out = PixelCanvas(96, 96);
  if (name == "icon_crystal_blue") {
    PaintCrystal(out, 200.0f);
  } else if (name == "icon_crystal_violet") {
    PaintCrystal(out, 278.0f);
  } else if (name == "icon_coin") {
    PaintCoin(out);
  } else if (name == "icon_destroy") {
    PaintDestroy(out);
  } else if (name == "icon_star") {
    PaintStar(out);
  } else if (name == "icon_options") {
    PaintOptions(out);
  } else {
    return false;
  }
  return true;
}

}  // namespace platform::art
