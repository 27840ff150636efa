#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, scale and rotation (about z, in degrees) of an object relative to its parent.
// Every object has exactly one; it belongs to the object and follows its parent link.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Vector3 localPosition{};
  Vector3 localScale = Vector3::One();
  float localRotation = 0.0f;  // degrees about z

  // World position: the parent chain applied to localPosition.
  Vector3 position() const;
  void SetPosition(Vector3 world);
  // Product of the scales up the chain.
  Vector3 lossyScale() const;
  float rotation() const;

  // Maps a point from this transform's local space to world space and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

 private:
  GameObject* owner_ = nullptr;
};

}  // namespace engine
