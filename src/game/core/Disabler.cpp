/*
 * Switches off the whole object that carries the component, not just the component.
 */
#include "game/core/Disabler.h"

#include "engine/core/GameObject.h"

void Disabler::Disable() {
  gameObject().SetActive(false);
}
