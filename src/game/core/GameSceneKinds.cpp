/*
 * Tells the scenes apart by whether the container binds a GameManager.
 */
#include "game/core/GameSceneKinds.h"

#include "game/core/GameManager.h"

namespace game {

bool IsGameScene(const engine::Container& container) {
  return container.IsBound<GameManager>();
}

}  // namespace game
