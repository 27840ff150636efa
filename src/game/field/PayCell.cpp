#include "game/field/PayCell.h"

#include "engine/di/Container.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/field/FieldData.h"

void PayCell::Inject(engine::Container& c) {
  gameManager = c.Resolve<GameManager>();
  fieldData = c.Resolve<FieldData>();
  eventManager = c.Resolve<EventManager>();
}

void PayCell::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
  if (gameManager == nullptr || gameManager->lockElementClicks) {
    return;
  }
  if (buyTileMessageBox == nullptr) {
    return;
  }
  // MessageBoxBuyTile is not written yet: buyTileMessageBox->Show(callback, false) with the
  // callback [gm](bool free) { gm->BuyCellAndCreateNewPayCell(free); } once it exists.
}
