/*
 * Runs a countdown each frame and, once it has elapsed, fires the animation if the field is full
 * and the next cell can be paid for. After a trigger the countdown restarts; otherwise the
 * conditions are tested again next frame.
 */
#include "game/field/TileAvailableIndicator.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Animator.h"
#include "game/economy/ResourceManager.h"
#include "game/field/FieldData.h"
#include "game/shops/CrystalShop.h"

void TileAvailableIndicator::Inject(engine::Container& c) {
  resourceManager = c.Resolve<ResourceManager>();
  fieldData = c.Resolve<FieldData>();
  crystalShop = c.Resolve<CrystalShop>();
}

void TileAvailableIndicator::Awake() {
  animator_ = gameObject().GetComponent<engine::Animator>();
}

bool TileAvailableIndicator::NextCellAffordable() const {
  // Without the shop no price is known, and an unknown price is not affordable.
  if (crystalShop == nullptr || resourceManager == nullptr) {
    return false;
  }
  return resourceManager->CanAfford(crystalShop->GetNextCellPrice());
}

void TileAvailableIndicator::Update() {
  waitTime -= app().time().deltaTime;
  if (waitTime > 0.0f) {
    return;
  }
  if (fieldData != nullptr && NextCellAffordable() && !fieldData->HasFreeCell()) {
    if (animator_ != nullptr) {
      animator_->SetTrigger("Anim");
    }
    waitTime = kRepeatTime;
  } else {
    // Resetting to zero keeps the timer from running ever further below zero while the conditions
    // fail.
    waitTime = 0.0f;
  }
}
