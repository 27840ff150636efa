#pragma once

namespace engine {
class Button;
class Canvas;
class GameObject;
class Input;
}  // namespace engine

namespace game {

class Cursor;
class DialogStack;
class MessageBox;

// What the two shop dialogs share in opening, closing and taking Back. A shop also runs in a bare
// scene without its MessageBox (the shop tests build one); there its canvas alone shows and hides
// it, and it has no place in the dialog stack.

// With its MessageBox the shop takes Back only when it is the dialog on top (BackPressedFor);
// without one it takes any Back while open.
bool ShopBackPressed(const MessageBox* box, bool open, const engine::Input& input,
                     const DialogStack& stack);

// Opens the shop with target (null: none) as the box's default control. The caller picks the
// target before anything opens: opening selects the default control, which the shop's selection
// listener would otherwise take for the player's choice.
void ShowShopBox(MessageBox* box, engine::Canvas* canvas, engine::GameObject* target);
void CloseShopBox(MessageBox* box, engine::Canvas* canvas);

// Puts the cursor at once and the engine's selection on the row the shop opens at; returns the
// selection, which the shop keeps so that it follows only later changes of it.
const engine::Button* SelectOnOpen(engine::GameObject& target, Cursor& cursor,
                                   engine::Input& input);

// The engine's selection when it differs from lastSelected, which it then becomes; null when it
// is unchanged. Arrow keys and a controller move the engine's selection, and the shop's cursor
// follows each change while it stays among the rows.
engine::Button* ChangedSelection(const engine::Input& input, const void*& lastSelected);

}  // namespace game
