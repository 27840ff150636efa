/*
 * Shows an invitation to another game when the chest event fires, and on acceptance hands a store
 * address to the app's URL opener. Show restarts the close button's timer, Update advances it, and
 * CrossPromoOpen finishes through Close whether or not a page was opened.
 */
#include "game/ui/MessageBoxExitGameChina.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/core/EventManager.h"
#include "game/services/WidgetSorter.h"
#include "game/ui/CloseButtonActivator.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxExitGameChina::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  widgetSorter = c.Resolve<WidgetSorter>();
}

void MessageBoxExitGameChina::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  eventManager->StartListening(GameEvent::CROSS_PROMO_CHEST_OPENED, this,
                               &MessageBoxExitGameChina::Show);
  listening_ = true;
}

void MessageBoxExitGameChina::OnDestroy() {
  // Stops listening only if Awake got as far as registering, so eventManager is not touched on an
  // object that never woke.
  if (listening_) {
    eventManager->StopListening(GameEvent::CROSS_PROMO_CHEST_OPENED, this,
                                &MessageBoxExitGameChina::Show);
    listening_ = false;
  }
}

void MessageBoxExitGameChina::Update() {
  if (buttonClose != nullptr) {
    buttonClose->UpdateTimer();
  }
}

void MessageBoxExitGameChina::Show() {
  if (buttonClose != nullptr) {
    buttonClose->Init();
  }
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void MessageBoxExitGameChina::CrossPromoOpen() {
  // A missing sorter and an empty id end the same way: nothing is opened or logged here, and the
  // dialog just closes.
  const std::string id = widgetSorter != nullptr ? widgetSorter->GetGameId() : std::string();
  if (!id.empty()) {
    // The id was pasted into an address by a server; only a real package name goes out.
    if (WidgetSorter::IsPackageId(id)) {
      app().urlOpener().Open(kStorePagePrefix + id);
    } else {
      engine::Log::Error("crosspromo: the promoted game's id is not a package name; not opened");
    }
  }
  Close();
}

void MessageBoxExitGameChina::Close() {
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

}  // namespace game
