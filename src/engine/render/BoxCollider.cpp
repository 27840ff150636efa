/*
 * Answers touch queries for a rectangle defined in an object's local space: a point is brought
 * into that space to be tested, while the corners are carried out to the world to be enclosed.
 */
#include "engine/render/BoxCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Bounds.h"

namespace engine {

bool BoxCollider::OverlapPoint(Vector2 world) const {
  const Vector3 scale = transform().lossyScale();
  if (scale.x == 0.0f || scale.y == 0.0f) {
    return false;  // a flattened object has no area to touch
  }
  const Vector3 local = transform().InverseTransformPoint({world.x, world.y, 0.0f});
  return std::abs(local.x - offset.x) <= size.x * 0.5f &&
         std::abs(local.y - offset.y) <= size.y * 0.5f;
}

// All four corners are transformed because under rotation any of them can be the outermost.
Rect BoxCollider::bounds() const {
  RectBuilder box;
  for (float x : {offset.x - size.x * 0.5f, offset.x + size.x * 0.5f}) {
    for (float y : {offset.y - size.y * 0.5f, offset.y + size.y * 0.5f}) {
      box.Add(transform().TransformPoint({x, y, 0.0f}));
    }
  }
  return box.rect();
}

}  // namespace engine
