/*
 * Passes an update request on as a full redraw, or does nothing without a drawer.
 */
#include "game/field/FieldUpdater.h"

#include "game/field/FieldDrawer.h"

void FieldUpdater::UpdateField() {
  if (fieldDrawer != nullptr) {
    fieldDrawer->Draw();
  }
}
