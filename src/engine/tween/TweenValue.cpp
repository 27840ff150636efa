/*
 * Moves values between a tween's four-double form and its target, visiting the accessor variant to
 * pick the getter, setter or transform property. Read packs the current value and leaves unused
 * components at zero; Write narrows back to float except for DoubleAccess. Setters take a whole
 * value, so a write to some axes only goes through Read first, and the getter then runs during
 * Write as well.
 */
#include "engine/tween/TweenValue.h"

#include <type_traits>

#include "engine/core/Transform.h"

namespace engine {
namespace {

float F(double v) {
  return static_cast<float>(v);
}

Vector3 ReadTransform(const TransformAccess& a) {
  switch (a.property) {
    case TransformProperty::LocalPosition:
      return a.transform->localPosition;
    case TransformProperty::Position:
      return a.transform->position();
    case TransformProperty::LocalScale:
      return a.transform->localScale;
    case TransformProperty::LocalRotation:
      // The angle travels in x and so becomes component 0, which matches the arity of 1 and the
      // v.x that WriteTransform takes back.
      return {a.transform->localRotation, 0.0f, 0.0f};
  }
  return {};
}

void WriteTransform(const TransformAccess& a, Vector3 v) {
  switch (a.property) {
    case TransformProperty::LocalPosition:
      a.transform->localPosition = v;
      return;
    case TransformProperty::Position:
      a.transform->SetPosition(v);
      return;
    case TransformProperty::LocalScale:
      a.transform->localScale = v;
      return;
    case TransformProperty::LocalRotation:
      a.transform->localRotation = v.x;
      return;
  }
}

}  // namespace

int Arity(const TweenAccessor& accessor) {
  return std::visit(
      [](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, FloatAccess> || std::is_same_v<A, DoubleAccess>) {
          return 1;
        } else if constexpr (std::is_same_v<A, Vector2Access>) {
          return 2;
        } else if constexpr (std::is_same_v<A, Vector3Access>) {
          return 3;
        } else if constexpr (std::is_same_v<A, ColorAccess>) {
          return 4;
        } else if constexpr (std::is_same_v<A, TransformAccess>) {
          return a.property == TransformProperty::LocalRotation ? 1 : 3;
        } else {
          // Only std::monostate is left here; zero makes Write return before it touches the
          // variant.
          return 0;
        }
      },
      accessor);
}

TweenValue Read(const TweenAccessor& accessor) {
  return std::visit(
      [](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, std::monostate>) {
          return TweenValue{};
        } else if constexpr (std::is_same_v<A, TransformAccess>) {
          return Pack(ReadTransform(a));
        } else if constexpr (std::is_same_v<A, FloatAccess>) {
          return Pack(static_cast<double>(a.get()));
        } else {
          return Pack(a.get());
        }
      },
      accessor);
}

void Write(TweenAccessor& accessor, const TweenValue& value, uint8_t axes) {
  const int arity = Arity(accessor);
  if (arity == 0) {
    return;
  }
  TweenValue v = value;
  // One bit per component: arity 3 gives 8 - 1 = 7, so kAll (15) masked with 7 equals full and
  // skips the read-back. Bits above the arity are ignored.
  const auto full = static_cast<uint8_t>((1u << arity) - 1u);
  if ((axes & full) != full) {
    // A single-axis tween leaves the other axes to whoever else moves them.
    const TweenValue current = Read(accessor);
    for (int i = 0; i < arity; ++i) {
      // With axes = kY on a Vector2, full is 3 and bit 0 is clear, so v[0] takes the current x
      // while v[1] keeps the tweened y.
      if ((axes & (1u << i)) == 0) {
        v[i] = current[i];
      }
    }
  }
  std::visit(
      [&v](auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, FloatAccess>) {
          a.set(F(v[0]));
        } else if constexpr (std::is_same_v<A, DoubleAccess>) {
          a.set(v[0]);
        } else if constexpr (std::is_same_v<A, Vector2Access>) {
          a.set(Vector2{F(v[0]), F(v[1])});
        } else if constexpr (std::is_same_v<A, Vector3Access>) {
          a.set(Vector3{F(v[0]), F(v[1]), F(v[2])});
        } else if constexpr (std::is_same_v<A, ColorAccess>) {
          a.set(Color{F(v[0]), F(v[1]), F(v[2]), F(v[3])});
        } else if constexpr (std::is_same_v<A, TransformAccess>) {
          // For LocalRotation, v[1] and v[2] are passed along but WriteTransform ignores them.
          WriteTransform(a, Vector3{F(v[0]), F(v[1]), F(v[2])});
        }
      },
      accessor);
}

}  // namespace engine
