/*
 * Turns Back presses and the ASK_TO_EXIT event into opening or closing one dialog. Update looks at
 * Back first and lets open_ choose the direction, while Show and Close change open_ together with
 * the MessageBox so the two agree. Awake uses the injected event manager, so Inject has to run
 * before it.
 */
#include "game/ui/MessageBoxExit.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/DialogBack.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxExit::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  dialogStack = &c.Get<DialogStack>();
  gameManager = &c.Get<GameManager>();
  input = &c.Get<engine::Input>();
}

void MessageBoxExit::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  eventManager->StartListening(GameEvent::ASK_TO_EXIT, this, &MessageBoxExit::Show);
}

void MessageBoxExit::OnDestroy() {
  eventManager->StopListening(GameEvent::ASK_TO_EXIT, this, &MessageBoxExit::Show);
}

void MessageBoxExit::Update() {
  if (!input->GetBackDown()) {
    return;
  }
  // An open dialog ends the handling here even when BackPressedFor refuses the press, so one
  // Update cannot both close and reopen it.
  if (open_) {
    if (BackPressedFor(messageBox, open_, *input, *dialogStack)) {
      Close();
    }
    return;
  }
  // Another dialog open (or still closing on this very press) takes the press for itself; so
  // does the field while a dialog locks it.
  const bool locked = gameManager->lockElementClicks;
  if (NoDialogOpen(*dialogStack) && !locked) {
    Show();
  }
}

void MessageBoxExit::Show() {
  open_ = true;
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void MessageBoxExit::Close() {
  open_ = false;
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

}  // namespace game
