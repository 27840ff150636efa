#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"

// Small helpers of the generated art: colours, distance functions of shapes and tileable noise.
namespace platform::art {

inline constexpr float kPi = 3.14159265358979f;

// Hue in degrees, saturation and value 0..1.
engine::Color Hsv(float hue, float saturation, float value, float alpha = 1.0f);
engine::Color Mix(engine::Color a, engine::Color b, float t);
// Scales the colour towards black (f < 1) or white (f > 1), keeping alpha.
engine::Color Shade(engine::Color c, float f);
inline engine::Color WithAlpha(engine::Color c, float a) {
  return {c.r, c.g, c.b, a};
}
inline float Smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Signed distances in pixels, negative inside.
inline float Circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}
inline float Ring(float x, float y, float cx, float cy, float r, float halfWidth) {
  return std::abs(std::hypot(x - cx, y - cy) - r) - halfWidth;
}
inline float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  // Approximate, exact on the axes; good enough for soft highlights.
  const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
  return (k - 1.0f) * std::min(rx, ry);
}
// A rectangle centred on (cx, cy) with half sizes hw, hh and corner radius r.
inline float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::abs(x - cx) - hw + r;
  const float qy = std::abs(y - cy) - hh + r;
  const float ox = std::max(qx, 0.0f);
  const float oy = std::max(qy, 0.0f);
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
// A stroke from (ax, ay) to (bx, by) with rounded ends.
float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
// A closed polygon of (x, y) pairs.
float Polygon(float x, float y, std::span<const engine::Vector2> points);
// Star polygon with `points` tips, first tip straight up.
void StarPoints(float cx, float cy, float outer, float inner, int points,
                std::span<engine::Vector2> out);

// Deterministic value noise that repeats every `period` lattice cells, so tiles drawn with it
// join seamlessly with their neighbours.
class Noise {
 public:
  explicit Noise(uint32_t seed, int period = 8) : seed_(seed), period_(period) {}
  // 0..1 at lattice coordinates (x, y).
  float At(float x, float y) const;
  // Several octaves (each twice the frequency, half the weight), 0..1.
  float Fractal(float x, float y, int octaves) const;
  // A 0..1 value per lattice cell, for speckles.
  float Cell(int x, int y) const;

 private:
  float Lattice(int x, int y) const;

  uint32_t seed_ = 0;
  int period_ = 8;
};

// A hash of two integers and a seed into 0..1.
float Hash01(uint32_t a, uint32_t b, uint32_t seed);

}  // namespace platform::art
