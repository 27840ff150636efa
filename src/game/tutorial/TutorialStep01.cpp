/*
 * Sets up the tapping lesson and requests step 2 when an element is created; its Exit leaves
 * noChestFill set and the HUD buttons hidden for the lessons that follow, and the idle state lifts
 * both.
 */
#include "game/core/GameConfig.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStates.h"

namespace game {

void TutorialStep01::Enter() {
  TutorialManager& m = tutorialManager();
  m.SetCanvasEnabled(true);
  m.config->noChestFill = true;
  m.SetButtonsEnabled(false);
  m.SetChestButtonInteractable(true);

  StartPointerPulse();
  m.PointAt(m.chestButtonPosition);
  Listen(GameEvent::SCREEN_RESIZED, &TutorialStep01::OnResized);
  Listen(GameEvent::ELEMENT_CREATED, &TutorialStep01::OnElementCreated);
  m.setTutorialText(TutorialManager::kTapTerm);
}

void TutorialStep01::Exit() {
  // Listeners go first, so no event reaches this step once it has begun to leave.
  StopListening();
  KillSequence();
  TutorialManager& m = tutorialManager();
  m.SetCanvasEnabled(false);
  m.disableTutorialText();
}

void TutorialStep01::OnResized() {
  tutorialManager().PointAt(tutorialManager().chestButtonPosition);
}

void TutorialStep01::OnElementCreated() {
  tutorialManager().ChangeState<TutorialStep02>();
}

}  // namespace game
