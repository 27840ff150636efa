#pragma once

#include <optional>

#include "engine/ui/Button.h"

namespace engine {

// A controller's thumbstick read as four arrow keys. Pushed past kPush, its stronger axis moves
// once; it moves again only once it has come back inside kRelease, or has been turned past kPush
// towards another direction. A resting stick drifts a little, and a push is seldom straight: the
// gap between the two thresholds keeps a held stick from repeating or flickering between two
// directions. The front ends feed it every change of the stick's position.
class StickDirection {
 public:
  static constexpr float kPush = 0.6f;
  static constexpr float kRelease = 0.35f;

  // x to the right and y upwards, each from -1 to 1. The direction to move now, when this change
  // pushed the stick; nothing otherwise.
  std::optional<MoveDirection> Update(float x, float y);
  // The direction the stick is held in, if any.
  std::optional<MoveDirection> held() const { return held_; }

 private:
  std::optional<MoveDirection> held_{};
};

}  // namespace engine
