/*
 * Puts a message on a label and opens the MessageBox found on the same object in Awake.
 */
#include "game/ui/SimpleMessageBox.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/ui/MessageBox.h"

namespace game {

void SimpleMessageBox::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
}

void SimpleMessageBox::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
}

void SimpleMessageBox::Show(const std::string& message) {
  if (title != nullptr) {
    title->SetText(message);
  }
  // Before Awake, or without a MessageBox on the object, the title still changes but no dialog
  // opens.
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void SimpleMessageBox::NoMoreSpaceMessage() {
  Show(app().localization().Get("no_more_space"));
}

}  // namespace game
