#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shops/MessageBoxCrystalShop.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStates.h"
#include "game/ui/ChestButton.h"

namespace game {

void TutorialStep05::Enter() {
  engine::Log::Info("TutorialStep05::Enter");
  TutorialManager& m = tutorialManager();
  m.SetButtonsEnabled(false);
  StartPointerPulse();
  m.SetCanvasEnabled(true);
  Listen(GameEvent::ELEMENT_PURCHASED, &TutorialStep05::OnElementPurchased);
  if (MessageBoxCrystalShop* shop = m.messageBoxCrystalShop) {
    // The hand points into the shop: the shop's dialog does not cover it.
    m.DrawAboveDialog(shop->messageBox);
    shop->ScrollToAvailableItem();
    Execute();
    shop->SetTutorialMode(true);
  }
}

void TutorialStep05::Execute() {
  TutorialManager& m = tutorialManager();
  if (m.messageBoxCrystalShop == nullptr) {
    return;
  }
  // The rows scroll and re-sort while the shop is open: the hand follows the first affordable
  // one, and stays where it was while there is none.
  if (engine::GameObject* row = m.messageBoxCrystalShop->GetAvailableItem()) {
    // pointerTarget() is null once the old row is destroyed, so a replacement row is pointed at
    // too.
    if (m.pointerTarget() != &row->transform()) {
      m.PointAt(&row->transform());
    }
  }
}

void TutorialStep05::Exit() {
  StopListening();
  KillSequence();
  TutorialManager& m = tutorialManager();
  m.SetCanvasEnabled(false);
  if (ChestButton* chest = m.chestButtonComponent()) {
    chest->SetEnabled(true);
  }
  if (m.messageBoxCrystalShop != nullptr) {
    m.messageBoxCrystalShop->SetTutorialMode(false);
  }
  m.DrawAboveDialog(nullptr);
}

void TutorialStep05::OnElementPurchased() {
  // Stored here and not in Exit, so leaving without a purchase keeps the lesson incomplete and
  // able to start again.
  tutorialManager().StoreInt(TutorialManager::kShopLessonCompleteKey, 1);
  tutorialManager().ChangeState<TutorialIdleState>();
}

}  // namespace game
