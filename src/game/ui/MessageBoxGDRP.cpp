/*
 * Runs the consent dialog from its request to its acceptance, and opens the pages linked in its
 * text. A click travels from ConsentTextClick through a UI raycast to OnTextClick, which picks the
 * page by the name of the object hit. Show and Close form a pair around the tutorial pointer: one
 * disables it, the other enables it again.
 */
#include "game/ui/MessageBoxGDRP.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerRaycast.h"
#include "engine/services/UrlOpener.h"
#include "game/core/MyDebug.h"
#include "game/services/AdProvider.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxGDRP::Inject(engine::Container& c) {
  adProvider = c.Resolve<AdProvider>();
  eventManager = &c.Get<EventManager>();
  tutorialManager = &c.Get<TutorialManager>();
}

void MessageBoxGDRP::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  needShow_ =
      ScopedListener(*eventManager, GameEvent::GDRP_DLG_NEED_SHOW, this, &MessageBoxGDRP::Show);
}

void MessageBoxGDRP::Show() {
  tutorialManager->DisablePointer();
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void MessageBoxGDRP::Close() {
  if (adProvider != nullptr) {
    adProvider->AcceptGDRP();
  }
  tutorialManager->EnablePointer();
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

void MessageBoxGDRP::OnTextClick(const engine::GameObject* under) {
  if (under == nullptr) {
    return;
  }
  MyDebug::Info(under->name());
  // The match is on the exact object name, so renaming a link object in the scene without changing
  // these constants leaves its click without effect.
  if (under->name() == kTermsOfService) {
    app().urlOpener().Open(term_url);
  } else if (under->name() == kPrivacyPolicy) {
    app().urlOpener().Open(pp_url);
  }
}

void ConsentTextClick::OnPointerClick(const engine::PointerEventData& e) {
  if (dialog != nullptr) {
    dialog->OnTextClick(engine::RaycastUi(scene(), e.screenPosition));
  }
}

}  // namespace game
