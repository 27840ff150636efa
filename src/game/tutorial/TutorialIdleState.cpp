#include "game/core/GameConfig.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStates.h"
#include "game/ui/ChestButton.h"

namespace game {

void TutorialIdleState::Enter() {
  TutorialManager& m = tutorialManager();
  m.SetChestButtonInteractable(true);
  m.config->noChestFill = false;
  // A shop lesson left between its steps (step 4 ended by something other than the shop) would
  // otherwise keep the chest button from filling for good.
  if (ChestButton* chest = m.chestButtonComponent()) {
    chest->SetEnabled(true);
  }
  m.SetButtonsEnabled(true);
  m.SetCanvasEnabled(false);
}

}  // namespace game
