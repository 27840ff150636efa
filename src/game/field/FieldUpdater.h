#pragma once

#include "engine/core/Component.h"

namespace game {

class FieldDrawer;

// A hook through which a control or an animation redraws the field. No code calls it.
class FieldUpdater : public engine::Component {
 public:
  FieldDrawer* fieldDrawer = nullptr;  // set in the scene

  // Redraws the field; nothing without a drawer.
  void UpdateField();
};

}  // namespace game
