#pragma once

#include <vector>

#include "engine/input/KeyNavigator.h"
#include "engine/ui/ComponentRef.h"

namespace engine {
class Button;
class Container;
class GameObject;
class Input;
}  // namespace engine

namespace game {

class Cursor;
class DialogStack;
class FieldKeySelection;
class MessageBox;

// Where the keys and a controller act in the game scene, and the way between its parts.
//
// With a dialog open, the keys belong to the dialog on top: the arrows go from button to button
// (along a button's own neighbour links where it has them, else to the nearest button that way),
// Tab and Shift+Tab go through its buttons in reading order, Enter presses the selected one and
// Escape is the dialog's Back. The keys act where the cursor's frame is: on the dialog's default
// button when it opens, on whatever the game points the cursor at since (the shop lesson's row),
// and the frame follows every move of the keys.
//
// Without a dialog, the keys belong to the field or to one of the HUD's stops (the chest button,
// the shops, the options): Tab goes from the field through the stops that show now and back to
// the field, Shift+Tab the other way; on a stop the arrows go to the nearest stop that way and
// Enter presses it; on the field every key goes to the field's selection (FieldKeySelection).
// A pointer press hides the field's selection and puts a carried element back; a dialog that
// opens puts it back too, and once the last dialog has gone the field's selection shows again.
class KeyNavigation : public engine::KeyNavigator {
 public:
  // Set in the scene: the field's keys, and the HUD's stops in Tab order after the field. A stop
  // that is hidden, disabled or not interactable is passed over.
  FieldKeySelection* field = nullptr;
  std::vector<engine::ComponentRef<engine::Button>> hudStops{};

  // Injected, required.
  Cursor* cursor = nullptr;
  DialogStack* dialogStack = nullptr;
  engine::Input* input = nullptr;

  void Inject(engine::Container& c) override;
  // Follows dialogs opening (a carried element goes back) and the last one closing (the field's
  // selection shows again), and gives the field the keys when the HUD stop that had them goes
  // (showing its selection to a player on the keys).
  void LateUpdate() override;

  bool OnNavigate(engine::MoveDirection direction) override;
  bool OnSubmit() override;
  bool OnCancel() override;
  bool OnDelete() override;
  bool OnTab(bool backwards) override;
  void OnPointerPressed() override;

  // The dialog the keys belong to: the last one shown that is still open; null when none is.
  MessageBox* TopDialog() const;
  // The button the keys would act on now (in the top dialog, or a HUD stop); null while the
  // field has them.
  engine::Button* Focus() const;
  // Without a dialog, the field has the keys (whether or not its selection shows yet).
  bool FieldHasKeys() const { return TopDialog() == nullptr && StopFocus() == nullptr; }

  // A dialog's buttons a player can move to: active, enabled and interactable, in reading order.
  static std::vector<engine::Button*> UsableButtons(const engine::GameObject& root);
  static bool Usable(const engine::Button* button);

 private:
  std::vector<engine::Button*> UsableStops() const;
  engine::Button* StopFocus() const;
  // The button of the top dialog the keys act on: the cursor's target for the dialog's level
  // when it is a usable button of the dialog, else the engine's selection when it is one, else
  // the dialog's first usable button.
  engine::Button* DialogChoice(const MessageBox& top) const;
  // Makes DialogChoice the engine's selection and the cursor's target; returns it.
  engine::Button* SyncDialog(const MessageBox& top);
  void Select(engine::Button* button);
  void FocusField();
  void FocusStop(engine::Button* stop);

  engine::ComponentRef<engine::Button> stop_{};  // the HUD stop with the keys; none: the field
  bool dialogWasOpen_ = false;
};

}  // namespace game
