/*
 * Decides from the dialog stack whether a dialog may take this frame's Back press.
 */
#include "game/ui/DialogBack.h"

#include "engine/input/Input.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"

namespace game {

bool BackPressedFor(const MessageBox* box, bool open, const engine::Input& input,
                    const DialogStack& stack) {
  if (box == nullptr || !open || !input.GetBackDown() || !box->isVisible()) {
    return false;
  }
  // The empty check must come first, as back() on an empty vector is undefined.
  return !stack.open().empty() && stack.open().back() == box;
}

bool NoDialogOpen(const DialogStack& stack) {
  return stack.open().empty();
}

}  // namespace game
