/*
 * Deactivates the component's own object; nothing here turns it back on.
 */
#include "game/core/Disabler.h"

#include "engine/core/GameObject.h"

namespace game {

void Disabler::Disable() {
  gameObject().SetActive(false);
}

}  // namespace game
