/*
 * Shows the outcome of a progress export or import on up to three labels and closes again on back.
 * MessageBoxOptions calls Show with two localization terms and a finished detail string; open_,
 * set there and cleared by Close, tells the back check in Update whether this dialog is up.
 */
#include "game/ui/MessageBoxProgressTransfer.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"
#include "game/ui/DialogBack.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxProgressTransfer::Inject(engine::Container& c) {
  dialogStack = &c.Get<DialogStack>();
  input = &c.Get<engine::Input>();
}

void MessageBoxProgressTransfer::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
}

void MessageBoxProgressTransfer::Update() {
  if (BackPressedFor(messageBox, open_, *input, *dialogStack)) {
    Close();
  }
}

void MessageBoxProgressTransfer::Show(std::string_view titleTerm, std::string_view messageTerm,
                                      const std::string& detailText) {
  const engine::Localization& l = app().localization();
  if (title != nullptr) {
    title->SetText(l.Get(titleTerm));
  }
  if (message != nullptr) {
    message->SetText(l.Get(messageTerm));
  }
  if (detail != nullptr) {
    // Written even when empty, which clears the detail left over from an earlier result.
    detail->SetText(detailText);
  }
  open_ = true;
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void MessageBoxProgressTransfer::Close() {
  open_ = false;
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

}  // namespace game
