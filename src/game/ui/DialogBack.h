#pragma once

namespace engine {
class Input;
}

namespace game {

class DialogStack;
class MessageBox;

// The Back press of this frame belongs to the dialog when the dialog is open (not already
// closing) and is the last one opened, so one press closes one dialog. A dialog without its
// MessageBox answers false.
bool BackPressedFor(const MessageBox* box, bool open, const engine::Input& input,
                    const DialogStack& stack);

// No dialog is open or still closing.
bool NoDialogOpen(const DialogStack& stack);

}  // namespace game
