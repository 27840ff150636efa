#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class Input;
}  // namespace engine

namespace game {

class KeyNavigation;

// Shows the selection frame only to a player who moves between buttons with keys or a
// controller; a touch or mouse player taps what they want and would see a frame left hanging
// over the field after a dialog closes. While the field has the keys, the field's own selection
// mark shows the choice and the frame stays hidden. Decided once a frame, after the frame's
// input.
class CursorVisibility : public engine::Component {
 public:
  engine::Image* frame = nullptr;        // the cursor's picture
  const engine::Input* input = nullptr;  // the session's input; null shows the frame always
  // Where the keys are; null: the frame shows whenever the keys are in use.
  const KeyNavigation* navigation = nullptr;

  void LateUpdate() override;
};

}  // namespace game
