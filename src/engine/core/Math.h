/*
 * Plain value types for points, grid cells, colours and rectangles, with small helpers. They are
 * passed and returned by value and hold no shared state. Their comparisons are exact, field by
 * field, so two results that differ only by rounding are unequal.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vector2 a, Vector2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vector3 a, Vector3 b) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
};

// A grid cell position: x column, y row, z layer.
struct Vector3Int {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;

  friend bool operator==(Vector3Int a, Vector3Int b) = default;
};

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(Color a, Color b) = default;
  static Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  // From 0xRRGGBB with full alpha.
  static Color Hex(uint32_t rgb, float alpha = 1.0f) {
    // 0xFF8000 gives r 1, g 128 / 255 or about 0.502, and b 0. The masks drop any bits above the
    // low 24.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
  }
};

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  bool Contains(Vector2 p) const {
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both.
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The two share some area (touching edges do not count).
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  friend bool operator==(Rect a, Rect b) = default;
};

// t is not clamped: Lerp(2, 6, 1.5) gives 8. Clamp t first where the result must stay between a
// and b.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float Clamp01(float v) {
  // A NaN fails both comparisons and comes back unchanged.
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace engine
