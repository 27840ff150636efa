/*
 * Gates haptic requests on one flag, and flips that flag before raising the event so listeners
 * read the new value.
 */
#include "game/services/VibrationManager.h"

#include "engine/core/App.h"
#include "game/core/EventManager.h"

namespace game {

void VibrationManager::Haptic(engine::HapticKind kind) {
  if (enabled) {
    app->haptics().Play(kind);
  }
}

void VibrationManager::ToggleEnabled() {
  enabled = !enabled;
  eventManager->TriggerEvent(GameEvent::OPTIONS_VIBRATION_TOGGLE);
}

}  // namespace game
