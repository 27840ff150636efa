#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/art/ArtMath.h"
#include "platform/art/ArtPainters.h"

namespace platform::art {
namespace {

using engine::Color;

// The shapes of the pointing hand as distance functions: the raised index finger (its tip at the
// top left, where the hand points), the folded fingers, the thumb and the palm.
float HandShape(float x, float y) {
  float d = Segment(x, y, 46, 20, 46, 92, 14);            // index finger
  d = std::min(d, RoundRect(x, y, 70, 116, 34, 30, 18));  // palm
  d = std::min(d, Segment(x, y, 62, 84, 96, 84, 11));     // folded fingers
  d = std::min(d, Segment(x, y, 64, 104, 100, 104, 11));
  d = std::min(d, Segment(x, y, 66, 124, 98, 124, 10));
  d = std::min(d, Segment(x, y, 26, 118, 44, 100, 11));  // thumb
  return d;
}

void PaintHand(PixelCanvas& c, const Palette& p) {
  const Color skin = Color::Hex(0xFFD9B8);
  const Color skinShade = Color::Hex(0xE9A97E);
  const Color outline = Mix(Color::Hex(0x3A2418), p.panelBottom, 0.35f);
  // A soft light halo keeps the hand readable on the dark field and on the light shop rows.
  c.Fill([](float x, float y) { return HandShape(x, y) - 6.0f; },
         [](float, float) {
           return Color{1, 1, 1, 0.45f};
         },
         8.0f);
  c.Fill([](float x, float y) { return HandShape(x, y) - 3.0f; },
         [&](float, float) { return outline; });
  c.Fill([](float x, float y) { return HandShape(x, y); },
         [&](float x, float y) {
           // Lit from the upper left.
           const float t = Smoothstep(20, 150, x * 0.6f + y * 0.8f);
           return Mix(skin, skinShade, t);
         });
  // Creases between the folded fingers and the nail of the index finger.
  for (float yy : {94.0f, 114.0f}) {
    c.Fill([&](float x, float y) { return Segment(x, y, 72, yy, 98, yy, 0.9f); },
           [&](float, float) { return WithAlpha(outline, 0.6f); });
  }
  c.Fill([](float x, float y) { return RoundRect(x, y, 46, 24, 7, 8, 6); },
         [](float, float) { return Color::Hex(0xFFF1E6); });
  // The cuff of the sleeve, in the edition's button colours.
  c.Fill([](float x, float y) { return RoundRect(x, y, 72, 150, 36, 9, 6) - 2.5f; },
         [&](float, float) { return outline; });
  c.Fill([](float x, float y) { return RoundRect(x, y, 72, 150, 36, 9, 6); },
         [&](float, float y) { return Mix(p.buttonTop, p.buttonBottom, Smoothstep(141, 159, y)); });
}

// A bright ring with a faint fill; the tutorial tints it white and fades it as it grows.
void PaintCircle(PixelCanvas& c, const Palette& p) {
  const float cx = static_cast<float>(c.width()) / 2;
  const float cy = static_cast<float>(c.height()) / 2;
  const float r = cx - 10;
  const Color rim = Mix(Color::White(), p.highlight, 0.25f);
  c.Fill([&](float x, float y) { return Circle(x, y, cx, cy, r); },
         [&](float x, float y) {
           const float d = std::hypot(x - cx, y - cy) / r;
           return WithAlpha(rim, 0.12f + 0.25f * d * d);
         });
  c.Fill([&](float x, float y) { return Ring(x, y, cx, cy, r - 3, 5); },
         [&](float, float) { return rim; }, 2.5f);
}

}  // namespace

bool PaintTutorial(std::string_view name, const Palette& palette, PixelCanvas& out) {
  if (name == "tutorial_hand") {
    out = PixelCanvas(128, 160);
    PaintHand(out, palette);
  } else if (name == "tutorial_circle") {
    out = PixelCanvas(160, 160);
    PaintCircle(out, palette);
  } else {
    return false;
  }
  return true;
}

}  // namespace platform::art
