/*
 * Joins the pointer and key routes to a purchase in Tap, which only opens the dialog; the buying
 * happens in the callback once the dialog calls it.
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

namespace game {

void PayCell::Inject(engine::Container& c) {
  gameManager = &c.Get<GameManager>();
  fieldData = &c.Get<FieldData>();
  fieldDrawer = &c.Get<FieldDrawer>();
  saveLoad = &c.Get<SaveLoad>();
  crystalShop = &c.Get<CrystalShop>();
  eventManager = &c.Get<EventManager>();
}

void PayCell::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
  Tap();
}

void PayCell::Tap() {
  if (gameManager->lockElementClicks) {
    return;
  }
  if (buyTileMessageBox == nullptr) {
    return;
  }
  // The callback captures the game manager and not this component, so it does not need the pay
  // cell to exist when it runs.
  buyTileMessageBox->Show([gm = gameManager](bool free) { gm->BuyCellAndCreateNewPayCell(free); },
                          false);
}

}  // namespace game
