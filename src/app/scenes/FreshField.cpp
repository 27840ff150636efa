/*
 * Gives a field without rows its first empty cells and draws them, leaving a field that already
 * has rows alone.
 */
#include "app/scenes/FreshField.h"

#include "engine/di/Container.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"

void FreshField::Inject(engine::Container& c) {
  fieldData = c.Resolve<FieldData>();
  fieldDrawer = c.Resolve<FieldDrawer>();
}

void FreshField::Start() {
  if (fieldData == nullptr || !fieldData->rows.empty()) {
    return;
  }
  fieldData->BuildEmpty(kWidth, kHeight);
  if (fieldDrawer != nullptr) {
    // Saved and put back, so later draws move as configured.
    const bool smooth = fieldDrawer->smoothCameraMovement;
    fieldDrawer->smoothCameraMovement = false;
    fieldDrawer->Draw();
    fieldDrawer->smoothCameraMovement = smooth;
  }
}
