/*
 * Pure functions for painters that work pixel by pixel: colour conversion and blending, signed
 * distances to shapes, and repeatable noise. Hash01 is the only source of variation; Noise wraps
 * lattice coordinates to its period, hashes them, blends the four corners around a point and can
 * sum several such layers. Nothing keeps changing state, so equal inputs give equal results in
 * whatever order pixels are visited.
 */
#include "platform/art/ArtMath.h"

namespace platform::art {

engine::Color Hsv(float hue, float saturation, float value, float alpha) {
  float h = std::fmod(hue, 360.0f);
  // std::fmod keeps the sign of its input: hue -60 stays -60 and becomes 300 here.
  if (h < 0.0f) {
    h += 360.0f;
  }
  const float s = std::clamp(saturation, 0.0f, 1.0f);
  const float v = std::clamp(value, 0.0f, 1.0f);
  // c is the spread between strongest and weakest channel, x the middle channel and m the grey
  // added to all three. Hue 30, saturation 0.5, value 0.8 gives c 0.4, x 0.2, m 0.4 and so (0.8,
  // 0.6, 0.4).
  const float c = v * s;
  const float x = c * (1.0f - std::abs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
  const float m = v - c;
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  switch (static_cast<int>(h / 60.0f)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    // Sector 5, and also 6 when a tiny negative hue rounds up to exactly 360; x is then 0, which
    // gives the same red as hue 0.
    default:
      r = c, b = x;
      break;
  }
  return {r + m, g + m, b + m, alpha};
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t),
          engine::Lerp(a.a, b.a, t)};
}

engine::Color Shade(engine::Color c, float f) {
  if (f <= 1.0f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
  }
  // f = 1.25 goes a quarter of the way to white, taking 0.4 to 0.55; from f = 2 on the result is
  // white.
  const float t = std::min(f - 1.0f, 1.0f);
  return {engine::Lerp(c.r, 1.0f, t), engine::Lerp(c.g, 1.0f, t), engine::Lerp(c.b, 1.0f, t), c.a};
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
  const float px = x - ax;
  const float py = y - ay;
  const float dx = bx - ax;
  const float dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  // The nearest point on the stroke as a fraction of its length; clamping rounds the ends. From
  // (0, 0) to (10, 0) with half width 2, the point (13, 4) gets 1.3, clamped to 1, and distance 5
  // - 2 = 3. A stroke of zero length acts as a circle.
  const float h = len2 > 0.0f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - dx * h, py - dy * h) - halfWidth;
}

// Neighbouring corners, the last and first included, must differ, because each edge's squared
// length is a divisor. d holds squared distances until the final root.
float Polygon(float x, float y, std::span<const engine::Vector2> v) {
  const size_t n = v.size();
  float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
  float sign = 1.0f;
  // j trails i and starts at the last corner, so the closing edge is covered too.
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const float ex = v[j].x - v[i].x;
    const float ey = v[j].y - v[i].y;
    const float wx = x - v[i].x;
    const float wy = y - v[i].y;
    const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    const float bx = wx - ex * h;
    const float by = wy - ey * h;
    d = std::min(d, bx * bx + by * by);
    const bool c1 = y >= v[i].y;
    const bool c2 = y < v[j].y;
    const bool c3 = ex * wy > ey * wx;
    // Flips the sign for each edge that crosses the point's row on one side of it; an odd count
    // means inside. The half-open height test counts a corner lying exactly on the row once.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
      sign = -sign;
    }
  }
  return sign * std::sqrt(d);
}

void StarPoints(float cx, float cy, float outer, float inner, int points,
                std::span<engine::Vector2> out) {
  const int n = points * 2;
  for (int i = 0; i < n && static_cast<size_t>(i) < out.size(); ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    // Starts at -90 degrees, which is up because y grows downwards. Five tips give ten corners 36
    // degrees apart, outer and inner in turn.
    const float a = -kPi / 2.0f + kPi * static_cast<float>(i) / static_cast<float>(points);
    out[static_cast<size_t>(i)] = {cx + r * std::cos(a), cy + r * std::sin(a)};
  }
}

float Hash01(uint32_t a, uint32_t b, uint32_t seed) {
  // Each input is folded in through a full avalanche, so nearby integers land far apart.
  auto mix = [](uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
  };
  const uint32_t h = mix(mix(mix(seed ^ 0x9E3779B9u) ^ a) ^ (b * 0x85EBCA6Bu));
  // The 24 bits kept fit a float exactly, and both 0 and 1 can occur.
  return static_cast<float>(h >> 8) / static_cast<float>(0xFFFFFF);
}

float Noise::Lattice(int x, int y) const {
  // The remainder of a negative number is negative, hence the second step: with period 8, x = -1
  // gives -1, then 7. The period must be positive.
  const int px = ((x % period_) + period_) % period_;
  const int py = ((y % period_) + period_) % period_;
  return Hash01(static_cast<uint32_t>(px), static_cast<uint32_t>(py), seed_);
}

float Noise::Cell(int x, int y) const {
  return Lattice(x, y);
}

float Noise::At(float x, float y) const {
  // Floor rather than a plain cast, which would round -0.25 to 0 instead of cell -1.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const float tx = Smoothstep(0.0f, 1.0f, x - fx);
  const float ty = Smoothstep(0.0f, 1.0f, y - fy);
  const float a = engine::Lerp(Lattice(ix, iy), Lattice(ix + 1, iy), tx);
  const float b = engine::Lerp(Lattice(ix, iy + 1), Lattice(ix + 1, iy + 1), tx);
  return engine::Lerp(a, b, ty);
}

float Noise::Fractal(float x, float y, int octaves) const {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  float scale = 1.0f;
  for (int i = 0; i < octaves; ++i) {
    // Each octave is its own period multiple, so the sum still repeats every `period_` cells of
    // the first octave.
    Noise octave(seed_ + static_cast<uint32_t>(i) * 101u, period_ * static_cast<int>(scale));
    sum += octave.At(x * scale, y * scale) * weight;
    total += weight;
    weight *= 0.5f;
    scale *= 2.0f;
  }
  // Dividing by the weights used keeps the result within 0..1: three octaves add up to 0.875. At
  // least one octave is needed, or this divides zero by zero.
  return sum / total;
}

}  // namespace platform::art
