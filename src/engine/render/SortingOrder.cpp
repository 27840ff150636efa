/*
 * Asks the object's own components for a draw order; a SpriteRenderer wins over a Tilemap even
 * when its order is lower.
 */
#include "engine/render/SortingOrder.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"

namespace engine {

int SortingOrderOf(const GameObject& object) {
  if (const auto* sprite = object.GetComponent<SpriteRenderer>()) {
    return sprite->sortingOrder;
  }
  if (const auto* tiles = object.GetComponent<Tilemap>()) {
    return tiles->sortingOrder;
  }
  return 0;
}

}  // namespace engine
