/*
 * Points the tutorial at the crystal shop button and waits for CRYSTAL_SHOP_OPENED, which leads to
 * TutorialStep05. Exit stops the listening and hides the canvas but leaves the buttons disabled.
 */
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStates.h"

namespace game {

void TutorialStep04::Enter() {
  TutorialManager& m = tutorialManager();
  m.SetButtonsEnabled(false);
  StartPointerPulse();
  m.SetCanvasEnabled(true);
  Listen(GameEvent::CRYSTAL_SHOP_OPENED, &TutorialStep04::OnShopOpened);
  m.PointAt(m.crystalShopButtonPosition);
}

void TutorialStep04::Exit() {
  StopListening();
  KillSequence();
  tutorialManager().SetCanvasEnabled(false);
}

void TutorialStep04::OnShopOpened() {
  tutorialManager().ChangeState<TutorialStep05>();
}

}  // namespace game
