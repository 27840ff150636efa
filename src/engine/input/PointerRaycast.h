#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Scene;

// The topmost UI object under a screen point that catches presses: the canvases are tried from the
// highest sortOrder down (equal orders: the later in the hierarchy first), and within a canvas
// the last drawn object wins. An object catches presses when it has an enabled Image with
// raycastTarget or an enabled Button, and the point lies in its RectTransform and inside every
// enabled RectMask above it. Disabled canvases and inactive objects are skipped. Null when no UI
// object is there.
GameObject* RaycastUi(const Scene& scene, Vector2 screenPoint);

// The topmost world object whose enabled BoxCollider holds the world point: the highest sorting
// order first (SortingOrderOf), then the nearest to the camera (the smallest z), then the later
// in the hierarchy. Null when no collider is there.
GameObject* RaycastWorld(const Scene& scene, Vector2 worldPoint);

}  // namespace engine
