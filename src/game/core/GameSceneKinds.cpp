#include "game/core/GameSceneKinds.h"

#include "game/core/GameManager.h"

bool IsGameScene(const engine::Container& container) {
  return container.IsBound<GameManager>();
}
