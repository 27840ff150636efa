#pragma once

#include <SDL.h>

#include "engine/services/Haptics.h"

namespace platform {

// Haptic feedback as controller rumble: the first connected game controller rumbles with a
// strength and length by kind. Without a controller (most desktops) requests do nothing. A
// controller plugged in later is picked up on the next request.
class SdlHaptics final : public engine::Haptics {
 public:
  struct Rumble {
    Uint16 low = 0;   // low-frequency motor, 0..65535
    Uint16 high = 0;  // high-frequency motor
    Uint32 milliseconds = 0;
  };

  SdlHaptics();
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;
  ~SdlHaptics() override;

  void Play(engine::HapticKind kind) override;
  bool hasController() const { return controller_ != nullptr; }

  static Rumble RumbleFor(engine::HapticKind kind);

 private:
  SDL_GameController* Controller();

  SDL_GameController* controller_ = nullptr;
  bool subsystem_ = false;
};

}  // namespace platform
