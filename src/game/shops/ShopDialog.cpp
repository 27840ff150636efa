/*
 * Opens and closes a shop and handles its Back press and selection changes, through the box when
 * there is one and otherwise through the plain canvas or input. Nothing is stored here: the caller
 * keeps the last selection and hands it back by reference for each check.
 */
#include "game/shops/ShopDialog.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/field/Cursor.h"
#include "game/ui/DialogBack.h"
#include "game/ui/MessageBox.h"

namespace game {

bool ShopBackPressed(const MessageBox* box, bool open, const engine::Input& input,
                     const DialogStack& stack) {
  return box != nullptr ? BackPressedFor(box, open, input, stack) : input.GetBackDown();
}

void ShowShopBox(MessageBox* box, engine::Canvas* canvas, engine::GameObject* target) {
  // A null target leaves whatever default control the box already had.
  if (box != nullptr && target != nullptr) {
    box->defaultButton = target;
  }
  if (box != nullptr) {
    box->Show();
  } else if (canvas != nullptr) {
    canvas->SetEnabled(true);
  }
}

void CloseShopBox(MessageBox* box, engine::Canvas* canvas) {
  if (box != nullptr) {
    box->Close();
  } else if (canvas != nullptr) {
    canvas->SetEnabled(false);
  }
}

const engine::Button* SelectOnOpen(engine::GameObject& target, Cursor& cursor,
                                   engine::Input& input) {
  cursor.MoveToObject(&target, true);
  input.Select(target.GetComponent<engine::Button>());
  // Read back from the input, so the caller records exactly the value ChangedSelection compares
  // with later.
  return input.selected();
}

engine::Button* ChangedSelection(const engine::Input& input, const void*& lastSelected) {
  engine::Button* selected = input.selected();
  if (selected == lastSelected) {
    return nullptr;
  }
  // Losing the selection is recorded too, though the result is null, so selecting the same button
  // again counts as a change.
  lastSelected = selected;
  return selected;
}

}  // namespace game
