#include "game/core/DefaultInstaller.h"

#include "engine/di/Container.h"
#include "game/core/EventManager.h"

void DefaultInstaller::InstallBindings(engine::Container& container) {
  container.BindMade<EventManager>(/*eager=*/true);
}
