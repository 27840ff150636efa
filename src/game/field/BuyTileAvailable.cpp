/*
 * Adds one cell for sale to a full field when the BRIMVALE skin is active and the player can pay
 * for it. Awake loads the stored flag before it subscribes, so an event that follows already sees
 * whether the cell was placed. CheckAvailability then tests all conditions afresh on each watched
 * event, and the flag is the one result it carries over.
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

namespace {

constexpr GameEvent kWatched[] = {GameEvent::RESOURCE_VALUE_CHANGED, GameEvent::MERGE,
                                  GameEvent::ELEMENT_CREATED};

}  // namespace

void BuyTileAvailable::Inject(engine::Container& c) {
  eventManager = c.Resolve<EventManager>();
  resourceManager = c.Resolve<ResourceManager>();
  fieldData = c.Resolve<FieldData>();
  crystalShop = c.Resolve<CrystalShop>();
  fieldDrawer = c.Resolve<FieldDrawer>();
  gameManager = c.Resolve<GameManager>();
  skinController = c.Resolve<SkinController>();
}

void BuyTileAvailable::Awake() {
  buyTileCellVisible = app().store().GetInt(kVisibleKey, 0) != 0;
  if (eventManager != nullptr) {
    for (GameEvent e : kWatched) {
      eventManager->StartListening(e, this, &BuyTileAvailable::CheckAvailability);
    }
    // Remembered so that OnDestroy unsubscribes only after a subscription was really made.
    listening_ = true;
  }
}

void BuyTileAvailable::OnDestroy() {
  if (listening_ && eventManager != nullptr) {
    for (GameEvent e : kWatched) {
      eventManager->StopListening(e, this, &BuyTileAvailable::CheckAvailability);
    }
    listening_ = false;
  }
}

bool BuyTileAvailable::NextCellAffordable() const {
  // Without the shop no price is known, and an unknown price is not affordable.
  if (crystalShop == nullptr || resourceManager == nullptr) {
    return false;
  }
  return resourceManager->CanAfford(crystalShop->GetNextCellPrice());
}

void BuyTileAvailable::CheckAvailability() {
  if (skinController == nullptr || skinController->skin != SKINS::BRIMVALE) {
    return;
  }
  if (fieldData == nullptr || buyTileCellVisible || fieldData->HasFreeCell() ||
      !NextCellAffordable()) {
    return;
  }
  // Set before NewCell, so a watched event raised while the cell is being made returns early
  // instead of adding a second one.
  buyTileCellVisible = true;
  fieldData->NewCell(true);
  if (fieldDrawer != nullptr) {
    fieldDrawer->Draw();
  }
  app().store().SetInt(kVisibleKey, 1);
  if (eventManager != nullptr) {
    // Raised last, when the field data already holds the new cell and the flag is stored.
    eventManager->TriggerEvent(GameEvent::SAVE_FIELD);
  }
}
