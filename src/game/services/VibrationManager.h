#pragma once

#include "engine/services/Haptics.h"

namespace engine {
class App;
}

namespace game {

class EventManager;

// Haptic feedback of the device's standard kinds, behind the player's vibration switch. One per
// game scene, made by the container. Vibration starts off; the stored switch is loaded into
// `enabled` at start.
class VibrationManager {
 public:
  // The haptics service is looked up on the app at every request, so a front end that installs
  // its own service later is still the one used.
  VibrationManager(EventManager& eventManager, engine::App& app)
      : eventManager(&eventManager), app(&app) {}
  VibrationManager(const VibrationManager&) = delete;
  VibrationManager& operator=(const VibrationManager&) = delete;

  // Requests a haptic of that kind when vibration is on; nothing otherwise. There is no fallback
  // to a plain vibration on devices without haptics.
  void Haptic(engine::HapticKind kind);
  // Flips the switch and raises OPTIONS_VIBRATION_TOGGLE, on which the switch is stored.
  void ToggleEnabled();

  // The switch. Loading sets it directly (no event); everything else goes through ToggleEnabled.
  bool enabled = false;

 private:
  EventManager* eventManager = nullptr;
  engine::App* app = nullptr;
};

}  // namespace game
