/*
 * Turns a tap on the cell for sale into the buy dialog; the purchase runs in the game manager when
 * the dialog calls the function it was given.
 */
#include "game/field/PayCell.h"

#include "engine/di/Container.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/persistence/SaveLoad.h"
#include "game/shops/CrystalShop.h"
#include "game/ui/MessageBoxBuyTile.h"

void PayCell::Inject(engine::Container& c) {
  gameManager = c.Resolve<GameManager>();
  fieldData = c.Resolve<FieldData>();
  fieldDrawer = c.Resolve<FieldDrawer>();
  saveLoad = c.Resolve<SaveLoad>();
  crystalShop = c.Resolve<CrystalShop>();
  eventManager = c.Resolve<EventManager>();
}

void PayCell::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
  if (gameManager == nullptr || gameManager->lockElementClicks) {
    return;
  }
  if (buyTileMessageBox == nullptr) {
    return;
  }
  // The callback captures the manager's pointer instead of this, so it does not reach back into
  // this component.
  buyTileMessageBox->Show([gm = gameManager](bool free) { gm->BuyCellAndCreateNewPayCell(free); },
                          false);
}
