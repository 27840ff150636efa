/*
 * Polls whether the next cell can be bought and turns the answer into a visible mark and a
 * repeated animation trigger. The mark follows the answer on every Update, while the trigger also
 * waits for the countdown in waitTime.
 */
#include "game/field/TileAvailableIndicator.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Animator.h"
#include "game/economy/ResourceManager.h"
#include "game/field/FieldData.h"
#include "game/shops/CrystalShop.h"

namespace game {

void TileAvailableIndicator::Inject(engine::Container& c) {
  resourceManager = &c.Get<ResourceManager>();
  fieldData = &c.Get<FieldData>();
  crystalShop = &c.Get<CrystalShop>();
}

void TileAvailableIndicator::Awake() {
  animator_ = gameObject().GetComponent<engine::Animator>();
}

bool TileAvailableIndicator::NextCellAffordable() const {
  return resourceManager->CanAfford(crystalShop->GetNextCellPrice());
}

bool TileAvailableIndicator::CellOnOffer() const {
  return NextCellAffordable() && !fieldData->HasFreeCell();
}

void TileAvailableIndicator::Update() {
  waitTime -= app().time().deltaTime;
  if (mark != nullptr) {
    const bool onOffer = CellOnOffer();
    if (mark->activeSelf() != onOffer) {
      mark->SetActive(onOffer);
    }
  }
  if (waitTime > 0.0f) {
    return;
  }
  if (CellOnOffer()) {
    if (animator_ != nullptr) {
      animator_->SetTrigger("Anim");
    }
    waitTime = kRepeatTime;
  } else {
    // Once run out, the countdown rests at zero, so the trigger fires in the same Update that
    // first finds the cell on offer.
    waitTime = 0.0f;
  }
}

}  // namespace game
