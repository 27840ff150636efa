#pragma once

namespace engine {
class Scene;
}

namespace game {

// Steps a second of the field's idle animations: every paying element's pop-up and wobble. They
// step on the same clock grid as the HUD's endless pulses (10 Hz) and the water's frames (5 a
// second), so an idle screen is presented no more often than the fastest of them. Where an
// element is large on screen its pop-up rises many pixels a second and steps at 20 Hz; where
// the camera shows fewer than kSmallPixelsPerUnit pixels per world unit (a big field framed
// whole), a step at 10 Hz moves it a pixel or two, and the field is presented half as often.
struct FieldMotionRate {
  static constexpr float kLarge = 20.0f;
  static constexpr float kSmall = 10.0f;
  static constexpr float kSmallPixelsPerUnit = 40.0f;

  // For the scene's main camera on its screen; kLarge without either.
  static float For(const engine::Scene& scene);
};

}  // namespace game
