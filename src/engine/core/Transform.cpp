/*
 * Converts between local and world space by recursing along the parent chain. Nothing is cached,
 * so a change to an ancestor shows in the next call. The way to world space applies scale, then
 * rotation about z, then translation; the inverse undoes them in the opposite order, starting from
 * the topmost ancestor.
 */
#include "engine/core/Transform.h"

#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0.0f) {
    return v;
  }
  const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(rad);
  const float s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
  // With scale 2, rotation 90 and position (10, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then
  // (0, 2, 0), then (10, 2, 0).
  Vector3 p = Rotate(scaled, localRotation) + localPosition;
  const Transform* up = parent();
  return up ? up->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* up = parent();
  Vector3 p = up ? up->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition, -localRotation);
  // An axis scaled to zero maps back to 0 instead of dividing by zero.
  auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

Vector3 Transform::position() const {
  const Transform* up = parent();
  return up ? up->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* up = parent();
  localPosition = up ? up->InverseTransformPoint(world) : world;
}

Vector3 Transform::lossyScale() const {
  const Transform* up = parent();
  if (!up) {
    return localScale;
  }
  Vector3 s = up->lossyScale();
  return {s.x * localScale.x, s.y * localScale.y, s.z * localScale.z};
}

float Transform::rotation() const {
  const Transform* up = parent();
  // Angles add up without wrapping: 270 under 180 gives 450.
  return up ? up->rotation() + localRotation : localRotation;
}

}  // namespace engine
