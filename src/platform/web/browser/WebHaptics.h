#pragma once

#include "engine/services/Haptics.h"

namespace platform {

// Haptics through the page's navigator.vibrate: each kind is a short pattern of milliseconds on
// and off, about as long as the desktop's controller rumble. Browsers and devices without a
// vibrator (and pages not yet touched, where some browsers refuse) simply feel nothing.
class WebHaptics final : public engine::Haptics {
 public:
  void Play(engine::HapticKind kind) override;
};

}  // namespace platform
