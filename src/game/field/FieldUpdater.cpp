/*
 * Passes a redraw request on to the field's drawer when one is set.
 */
#include "game/field/FieldUpdater.h"

#include "game/field/FieldDrawer.h"

namespace game {

void FieldUpdater::UpdateField() {
  if (fieldDrawer != nullptr) {
    fieldDrawer->Draw();
  }
}

}  // namespace game
