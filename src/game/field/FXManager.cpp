/*
 * Puts field effects at a cell's world position and fires their animator triggers. Start chooses
 * one appearance effect, which later calls move and trigger again, while merge effects are taken
 * from a pool per call. Without an effect or a pool the call does nothing.
 */
#include "game/field/FXManager.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Animator.h"
#include "game/core/GameManager.h"
#include "game/field/FieldDrawer.h"
#include "game/field/Pool.h"
#include "game/ui/SkinController.h"

namespace game {

void FXManager::Inject(engine::Container& c) {
  gameManager = &c.Get<GameManager>();
  fieldDrawer = &c.Get<FieldDrawer>();
  skinController = &c.Get<SkinController>();
}

void FXManager::Start() {
  const bool secondEdition = skinController->skin != SKINS::LUMENTA;
  tileAppearFX = secondEdition ? tileAppearFX_Brimvale : tileAppearFX_Lumenta;
}

void FXManager::ShowTileAppearFX(engine::Vector3Int position) {
  if (tileAppearFX == nullptr) {
    return;
  }
  tileAppearFX->transform().SetPosition(gameManager->CellWorldPosition(position) +
                                        kTileAppearOffset);
  // Comparing with 0 rather than 1 also covers negative sums, whose remainder is -1. Position (2,
  // 1) sums to 3 and gives "Green".
  const bool grass = ((position.x + position.y) % 2) != 0;
  tileAppearFX->SetTrigger(grass ? "Green" : "Brown");
}

void FXManager::ShowMergeFX(engine::Vector3Int position) {
  if (mergeFXPool == nullptr) {
    return;
  }
  engine::GameObject& fx = mergeFXPool->GetObject();
  fx.transform().SetPosition(gameManager->CellWorldPosition(position));
  if (auto* animator = fx.GetComponent<engine::Animator>()) {
    animator->SetTrigger("Merge");
  }
}

}  // namespace game
