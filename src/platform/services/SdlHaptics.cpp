/*
 * Plays haptic kinds as rumble on one SDL game controller. Play asks Controller for a connected
 * device, which it finds and caches on demand, and sends it the strengths and length from
 * RumbleFor.
 */
#include "platform/services/SdlHaptics.h"

namespace platform {

SdlHaptics::SdlHaptics() {
  // SDL counts subsystem starts, so the destructor quits only if this one succeeded.
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlHaptics::~SdlHaptics() {
  if (controller_) {
    SDL_GameControllerClose(controller_);
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

SdlHaptics::Rumble SdlHaptics::RumbleFor(engine::HapticKind kind) {
  switch (kind) {
    case engine::HapticKind::Selection:
      return {0, 0x3000, 30};
    case engine::HapticKind::Success:
      return {0x4000, 0x6000, 120};
    case engine::HapticKind::Warning:
      return {0x6000, 0x4000, 160};
    case engine::HapticKind::Failure:
      return {0x9000, 0x5000, 220};
    case engine::HapticKind::LightImpact:
      return {0x2000, 0x4000, 40};
    case engine::HapticKind::MediumImpact:
      return {0x5000, 0x6000, 60};
    case engine::HapticKind::HeavyImpact:
      return {0xA000, 0x8000, 90};
  }
  // Reached only by a value outside the enum; it gives zero strength and length.
  return {};
}

SDL_GameController* SdlHaptics::Controller() {
  // The cached controller is reused while attached. An unplugged one is closed below and the
  // devices are searched again, so hasController can stay true until the next Play.
  if (controller_ && SDL_GameControllerGetAttached(controller_)) {
    return controller_;
  }
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  if (!subsystem_) {
    return nullptr;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      controller_ = SDL_GameControllerOpen(i);
      if (controller_) {
        break;
      }
    }
  }
  return controller_;
}

void SdlHaptics::Play(engine::HapticKind kind) {
  if (SDL_GameController* c = Controller()) {
    const Rumble r = RumbleFor(kind);
    // Controllers without motors refuse; that is no error for the game.
    SDL_GameControllerRumble(c, r.low, r.high, r.milliseconds);
  }
}

}  // namespace platform
