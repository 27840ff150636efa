#pragma once

#include "engine/core/Math.h"

namespace engine {

// One pointer notification: where the pointer is, in screen pixels (origin at the bottom left)
// and in world units, and how far it moved since the last one.
struct PointerEventData {
  int pointerId = 0;
  Vector2 screenPosition{};
  Vector3 worldPosition{};
  Vector2 delta{};
  Vector2 pressScreenPosition{};
  bool dragging = false;
};

}  // namespace engine
