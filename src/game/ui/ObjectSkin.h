#pragma once

#include "engine/core/Component.h"
#include "game/ui/SKINS.h"

namespace game {

// Marks an object that exists in one edition only; SkinController::updateVisible shows it
// exactly in that edition.
class ObjectSkin : public engine::Component {
 public:
  SKINS skin = SKINS::LUMENTA;
};

}  // namespace game
