/*
 * Waits for the moment the field is full and the player can pay for one more cell, then puts the
 * pay cell there. Three game events feed the same check: Awake subscribes it and OnDestroy takes
 * back the same list, so both loops must go on using kWatched. Awake needs the pointers that
 * Inject fills in.
 */
#include "game/field/BuyTileAvailable.h"

#include "engine/core/App.h"
#include "engine/di/Container.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/shops/CrystalShop.h"
#include "game/ui/SkinController.h"

namespace game {

namespace {

constexpr GameEvent kWatched[] = {GameEvent::RESOURCE_VALUE_CHANGED, GameEvent::MERGE,
                                  GameEvent::ELEMENT_CREATED};

}  // namespace

void BuyTileAvailable::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  resourceManager = &c.Get<ResourceManager>();
  fieldData = &c.Get<FieldData>();
  crystalShop = &c.Get<CrystalShop>();
  fieldDrawer = &c.Get<FieldDrawer>();
  gameManager = &c.Get<GameManager>();
  skinController = &c.Get<SkinController>();
}

void BuyTileAvailable::Awake() {
  buyTileCellVisible = app().store().GetInt(kVisibleKey, 0) != 0;
  for (GameEvent e : kWatched) {
    eventManager->StartListening(e, this, &BuyTileAvailable::CheckAvailability);
  }
  listening_ = true;
}

// Without a completed Awake there is nothing to unsubscribe, and eventManager may still be null.
void BuyTileAvailable::OnDestroy() {
  if (listening_) {
    for (GameEvent e : kWatched) {
      eventManager->StopListening(e, this, &BuyTileAvailable::CheckAvailability);
    }
    listening_ = false;
  }
}

bool BuyTileAvailable::NextCellAffordable() const {
  return resourceManager->CanAfford(crystalShop->GetNextCellPrice());
}

void BuyTileAvailable::CheckAvailability() {
  if (skinController->skin != SKINS::BRIMVALE) {
    return;
  }
  if (buyTileCellVisible || fieldData->HasFreeCell() || !NextCellAffordable()) {
    return;
  }
  // The flag goes up before the cell is made, so an event raised from inside NewCell or Draw finds
  // the check already closed and cannot place a second one.
  buyTileCellVisible = true;
  fieldData->NewCell(true);
  fieldDrawer->Draw();
  app().store().SetInt(kVisibleKey, 1);
  eventManager->TriggerEvent(GameEvent::SAVE_FIELD);
}

}  // namespace game
