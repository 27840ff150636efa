/*
 * Asks the player to confirm destroying the selected element. ASK_TO_DESTROY_ELEMENT runs Show,
 * which keeps the selection; OK destroys that element and then closes, while Close on its own,
 * also reached by Back, returns it to its start cell. Uses of the stored element go through
 * LiveElement, and open_ lets one answer through per opening.
 */
#include "game/ui/MessageBoxDestroyElement.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/field/Cursor.h"
#include "game/field/Element.h"
#include "game/field/FieldDrawer.h"
#include "game/ui/DialogBack.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxDestroyElement::Inject(engine::Container& c) {
  gameManager = &c.Get<GameManager>();
  eventManager = &c.Get<EventManager>();
  fieldDrawer = &c.Get<FieldDrawer>();
  cursor = &c.Get<Cursor>();
  dialogStack = &c.Get<DialogStack>();
  input = &c.Get<engine::Input>();
}

void MessageBoxDestroyElement::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  eventManager->StartListening(GameEvent::ASK_TO_DESTROY_ELEMENT, this,
                               &MessageBoxDestroyElement::Show);
}

void MessageBoxDestroyElement::OnDestroy() {
  // Undoes the registration from Awake, so that the event no longer calls this dialog once it is
  // destroyed.
  eventManager->StopListening(GameEvent::ASK_TO_DESTROY_ELEMENT, this,
                              &MessageBoxDestroyElement::Show);
}

void MessageBoxDestroyElement::Update() {
  if (BackPressedFor(messageBox, open_, *input, *dialogStack)) {
    Close();
  }
}

void MessageBoxDestroyElement::Show() {
  if (messageBox != nullptr) {
    messageBox->Show();
  }
  element = gameManager->SelectedElement();
  if (elementImage != nullptr) {
    const Element* e = LiveElement();
    // The picture is the sprite the element has on the field; without a live element or a renderer
    // it is cleared, so no earlier element's picture remains.
    elementImage->sprite =
        e != nullptr && e->spriteRenderer != nullptr ? e->spriteRenderer->sprite : nullptr;
  }
  open_ = true;
}

void MessageBoxDestroyElement::OK() {
  if (!open_) {
    return;  // a second press while the window shrinks away
  }
  if (Element* e = LiveElement()) {
    e->DestroyElement();
  }
  // Forgotten before Close, which would otherwise try to send the element just destroyed back to
  // its start cell.
  element = nullptr;
  Close();
}

void MessageBoxDestroyElement::Close() {
  if (!open_) {
    return;
  }
  if (fieldDrawer->destroyIconSpriteRenderer != nullptr) {
    fieldDrawer->destroyIconSpriteRenderer->SetEnabled(false);
  }
  if (Element* e = LiveElement()) {
    e->ReturnToStartCell();
  }
  open_ = false;
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

Element* MessageBoxDestroyElement::LiveElement() const {
  // An element whose object is switched off counts as gone, so the dialog neither pictures,
  // destroys nor returns it.
  return element != nullptr && element->gameObject().activeSelf() ? element : nullptr;
}

}  // namespace game
