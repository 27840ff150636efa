#pragma once

namespace engine {

class GameObject;

// The sorting order an object draws with: that of its SpriteRenderer, else of its Tilemap, else 0.
// Touch picks the highest among the objects under the pointer, like the renderer shows it on top.
int SortingOrderOf(const GameObject& object);

}  // namespace engine
