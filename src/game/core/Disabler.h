#pragma once

#include "engine/core/Component.h"

// Lets a control or an animation switch its own object off.
class Disabler : public engine::Component {
 public:
  void Disable();
};
