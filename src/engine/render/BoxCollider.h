#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A rectangular touch area of a world object, centred on `offset` in the object's local space.
// The input system presses the topmost object whose collider holds the pointer.
class BoxCollider : public Component {
 public:
  Vector2 size{1.0f, 1.0f};
  Vector2 offset{};

  // True when the world point lies inside the box (edges included), with the object's position,
  // scale and rotation applied. A disabled collider still answers; callers decide whether it
  // counts.
  bool OverlapPoint(Vector2 world) const;
  // The world rectangle around the box.
  Rect bounds() const;
};

}  // namespace engine
