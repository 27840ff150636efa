#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

class Transform;

// Up to four components of a tweened value. Doubles, so that amounts far beyond float range
// (crystal balances) tween without losing precision.
using TweenValue = std::array<double, 4>;

// Which components of the value a tween writes; the others keep whatever the target holds.
namespace axis {
constexpr uint8_t kX = 1;
constexpr uint8_t kY = 2;
constexpr uint8_t kZ = 4;
constexpr uint8_t kW = 8;  // the alpha of a colour
constexpr uint8_t kAll = 15;
}  // namespace axis

enum class TransformProperty : uint8_t { LocalPosition, Position, LocalScale, LocalRotation };

struct FloatAccess {
  std::function<float()> get{};
  std::function<void(float)> set{};
};
struct DoubleAccess {
  std::function<double()> get{};
  std::function<void(double)> set{};
};
struct Vector2Access {
  std::function<Vector2()> get{};
  std::function<void(Vector2)> set{};
};
struct Vector3Access {
  std::function<Vector3()> get{};
  std::function<void(Vector3)> set{};
};
struct ColorAccess {
  std::function<Color()> get{};
  std::function<void(Color)> set{};
};
// Transforms are reached directly: they are the most common target and the hot path.
struct TransformAccess {
  Transform* transform = nullptr;
  TransformProperty property = TransformProperty::LocalPosition;
};

// How a tween reads and writes its target; empty for delayed and repeating calls.
using TweenAccessor = std::variant<std::monostate, FloatAccess, DoubleAccess, Vector2Access,
                                   Vector3Access, ColorAccess, TransformAccess>;

// Number of components the accessor's value has (0 for none).
int Arity(const TweenAccessor& accessor);
TweenValue Read(const TweenAccessor& accessor);
// Writes the components named by axes; the others are read back from the target first.
void Write(TweenAccessor& accessor, const TweenValue& value, uint8_t axes);

inline TweenValue Pack(double v) {
  return {v, 0.0, 0.0, 0.0};
}
inline TweenValue Pack(Vector2 v) {
  return {v.x, v.y, 0.0, 0.0};
}
inline TweenValue Pack(Vector3 v) {
  return {v.x, v.y, v.z, 0.0};
}
inline TweenValue Pack(Color c) {
  return {c.r, c.g, c.b, c.a};
}

}  // namespace engine
