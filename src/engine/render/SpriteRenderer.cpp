/*
 * Finds a sprite's world box by sending its four corners through the transform and boxing the
 * results.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Bounds.h"

namespace engine {

Rect SpriteRenderer::bounds() const {
  const Transform& t = transform();
  if (!sprite) {
    const Vector3 p = t.position();
    return {p.x, p.y, 0.0f, 0.0f};
  }
  const Vector2 size = sprite->worldSize();
  const float left = -sprite->pivot.x * size.x;
  const float bottom = -sprite->pivot.y * size.y;
  // Flipping negates offsets from the pivot: with width 4 and pivot x 0.25, the edges -1 and 3
  // become 1 and -3.
  const float fx = flipX ? -1.0f : 1.0f;
  const float fy = flipY ? -1.0f : 1.0f;
  RectBuilder box;
  for (float x : {left, left + size.x}) {
    for (float y : {bottom, bottom + size.y}) {
      box.Add(t.TransformPoint({x * fx, y * fy, 0.0f}));
    }
  }
  return box.rect();
}

}  // namespace engine
