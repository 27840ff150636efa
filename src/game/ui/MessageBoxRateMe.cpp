/*
 * Opens on SHOW_RATE_ME_DLG and passes the chosen star count to analytics, then closes, with or
 * without opening the application's store page. Awake registers Show for the event and OnDestroy
 * takes it back. Show hides the tutorial pointer, and both ways out, Close and OpenSterePage, must
 * bring it back.
 */
#include "game/ui/MessageBoxRateMe.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/services/UrlOpener.h"
#include "game/core/EventManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/CloseButtonActivator.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxRateMe::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  tutorialManager = &c.Get<TutorialManager>();
  analyticsManager = c.Resolve<AnalyticsManager>();
}

void MessageBoxRateMe::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  eventManager->StartListening(GameEvent::SHOW_RATE_ME_DLG, this, &MessageBoxRateMe::Show);
}

void MessageBoxRateMe::OnDestroy() {
  // The registration holds a plain pointer to this component, so it has to end with it; event,
  // object and method are the same three as in Awake.
  eventManager->StopListening(GameEvent::SHOW_RATE_ME_DLG, this, &MessageBoxRateMe::Show);
}

void MessageBoxRateMe::Update() {
  if (buttonClose != nullptr) {
    buttonClose->UpdateTimer();
  }
}

void MessageBoxRateMe::Show() {
  tutorialManager->DisablePointer();
  if (buttonClose != nullptr) {
    buttonClose->Init();
  }
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void MessageBoxRateMe::Close(int s) {
  tutorialManager->EnablePointer();
  SendRating(s);
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

void MessageBoxRateMe::OpenSterePage(int s) {
  // The store page opens beside the game, which goes on: a lesson still running keeps its hand.
  tutorialManager->EnablePointer();
  SendRating(s);
  app().urlOpener().Open(StorePage());
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

std::string MessageBoxRateMe::StorePage() const {
  return kStorePagePrefix + app().info().identifier;
}

void MessageBoxRateMe::SendRating(int s) {
  // Without analytics the rating is dropped; the dialog keeps no copy of it.
  if (analyticsManager != nullptr) {
    analyticsManager->RateMeEvent(s);
  }
}

}  // namespace game
