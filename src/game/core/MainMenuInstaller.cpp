#include "game/core/MainMenuInstaller.h"

#include "engine/di/Container.h"
#include "game/core/EventManager.h"

void MainMenuInstaller::InstallBindings(engine::Container& container) {
  container.BindMade<EventManager>(/*eager=*/true);
}
