/*
 * Registers the main menu's objects with the container: some are found in the scene, the others
 * made, and part of them eagerly.
 */
#include "game/core/MainMenuInstaller.h"

#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/core/EventManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FXManager.h"
#include "game/persistence/SaveLoad.h"
#include "game/services/AudioLibrary.h"
#include "game/services/AudioManager.h"

namespace game {

void MainMenuInstaller::InstallBindings(engine::Container& container) {
  container.BindFromScene<ElementDataManager>(/*eager=*/true);
  container.BindFromScene<ResourceManager>(/*eager=*/true);
  container.BindFromScene<FXManager>();
  container.BindMade<EventManager>(/*eager=*/true);
  container.BindMade<SaveLoad>(&SaveLoad::Make);
  // The factory gets the container when it runs, so it can pass on the EventManager bound above
  // and the container's scene; AudioLibrary, not bound here, is asked for through Resolve.
  container.BindMade<AudioManager>(
      [](engine::Container& c) {
        return std::make_unique<AudioManager>(c.Get<EventManager>(), *c.scene(),
                                              c.Resolve<AudioLibrary>());
      },
      /*eager=*/true);
}

}  // namespace game
