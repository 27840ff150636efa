#pragma once

#include "engine/core/Component.h"

namespace game {

// Lets a control or an animation switch its own object off.
class Disabler : public engine::Component {
 public:
  void Disable();
};

}  // namespace game
