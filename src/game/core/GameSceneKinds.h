#pragma once

#include "engine/di/Container.h"

namespace game {

// What is required depends on the scene. The game scene, the one that binds the game manager,
// also binds the field, its drawer, the skins, the shops and the managers of the economy; the
// main menu binds none of them. A class that lives in both scenes asks for those kinds only in
// the game scene, where each is then required (a missing one stops the composition with one
// line), and in the main menu is handed none and leaves out what needs them.
bool IsGameScene(const engine::Container& container);

// The instance of T in the game scene, where it is required; null in the main menu.
template <class T>
T* GameSceneKind(engine::Container& container) {
  return IsGameScene(container) ? &container.Get<T>() : nullptr;
}

}  // namespace game
