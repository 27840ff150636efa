/*
 * Turns each haptic kind into one on, off and on-again triple of milliseconds and passes it to the
 * page's vibrator, keeping nothing between calls.
 */
#include "platform/web/browser/WebHaptics.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, mergegame_vibrate, (int on, int off, int again), {
  if (!navigator.vibrate) return;
  try {
    // A zero `again` sends one number: {10, 0, 0} is a single 10 ms pulse, while {30, 60, 40}
    // pulses 30, rests 60 and pulses 40.
    navigator.vibrate(again > 0 ? [on, off, again] : on);
  } catch (e) {
  }
});
// clang-format on

namespace platform {

void WebHaptics::Play(engine::HapticKind kind) {
  struct Pattern {
    int on = 0;
    int off = 0;
    int again = 0;
  };
  Pattern p{};
  switch (kind) {
    case engine::HapticKind::Selection:
      p = {10, 0, 0};
      break;
    case engine::HapticKind::Success:
      p = {30, 60, 40};
      break;
    case engine::HapticKind::Warning:
      p = {50, 60, 50};
      break;
    case engine::HapticKind::Failure:
      p = {70, 50, 90};
      break;
    case engine::HapticKind::LightImpact:
      p = {15, 0, 0};
      break;
    case engine::HapticKind::MediumImpact:
      p = {30, 0, 0};
      break;
    case engine::HapticKind::HeavyImpact:
      p = {50, 0, 0};
      break;
  }
  mergegame_vibrate(p.on, p.off, p.again);
}

}  // namespace platform
