/*
 * Opens and closes the controls dialog through the MessageBox on the same object, with open_
 * deciding whether Back and Close still act.
 */
#include "game/ui/MessageBoxControls.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "game/ui/DialogBack.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxControls::Inject(engine::Container& c) {
  dialogStack = &c.Get<DialogStack>();
  input = &c.Get<engine::Input>();
}

void MessageBoxControls::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
}

void MessageBoxControls::Update() {
  if (BackPressedFor(messageBox, open_, *input, *dialogStack)) {
    Close();
  }
}

void MessageBoxControls::Show() {
  open_ = true;
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void MessageBoxControls::Close() {
  // A second press while the window shrinks away ends here; otherwise MessageBox would lower the
  // cursor level twice for one opening.
  if (!open_) {
    return;
  }
  open_ = false;
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

}  // namespace game
