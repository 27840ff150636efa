#include "engine/core/Log.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStates.h"
#include "game/ui/ChestButton.h"

void TutorialStep05::Enter() {
  engine::Log::Info("TutorialStep05::Enter");
  TutorialManager& m = tutorialManager();
  m.SetButtonsEnabled(false);
  StartPointerPulse();
  m.SetCanvasEnabled(true);
  Listen(GameEvent::ELEMENT_PURCHASED, &TutorialStep05::OnElementPurchased);
}

void TutorialStep05::Execute() {}

void TutorialStep05::Exit() {
  StopListening();
  KillSequence();
  TutorialManager& m = tutorialManager();
  m.SetCanvasEnabled(false);
  if (ChestButton* chest = m.chestButtonComponent()) {
    chest->SetEnabled(true);
  }
}

void TutorialStep05::OnElementPurchased() {
  tutorialManager().StoreInt(TutorialManager::kShopLessonCompleteKey, 1);
  tutorialManager().ChangeState<TutorialIdleState>();
}
