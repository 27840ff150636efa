#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/ComponentRef.h"

namespace engine {

class Input;

enum class MoveDirection { Left, Up, Right, Down };

// A pressable control. Its hit area is its object's RectTransform; a press that lands on it, or
// on an object below it in the hierarchy that catches presses, reaches it. A click (press and
// release on it without a drag) calls onClick while it is interactable. A non-interactable button
// still catches presses, so nothing behind it is pressed either.
//
// Keyboard and gamepad selection moves between buttons along explicit neighbours.
class Button : public Component {
 public:
  ClickEvent onClick{};
  // A key or a controller confirmed the button while it was selected. Most controls act on a
  // click and leave this empty: Submit then clicks them. A control that acts on the press of a
  // pointer rather than its release (the chest button) listens here instead.
  ClickEvent onSubmit{};
  bool interactable = true;

  // Takes the app's Input (selection lives there) when one is bound.
  void Inject(Container& container) override;
  void SetInput(Input* input) { input_ = input; }

  void SetNeighbour(MoveDirection direction, Button* neighbour);
  // The neighbour in that direction, or null when none is set or it is gone.
  Button* neighbour(MoveDirection direction) const;

  // Makes this the selected control of the Input. Does nothing without an Input.
  void Select();
  bool isSelected() const;

  // The press and release of a tap on the button: calls onClick when the button is interactable,
  // enabled and active.
  void Click();
  // Enter or a controller's confirm on the selected button: onSubmit when it has listeners,
  // else Click. Only while interactable, enabled and active.
  void Submit();
  // Between a press on the button and its release (or the drag that cancelled it).
  bool isPressed() const { return pressed_; }

  bool WantsPointer() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnDisable() override { pressed_ = false; }

 private:
  ComponentRef<Button> neighbours_[4]{};
  Input* input_ = nullptr;
  bool pressed_ = false;
};

}  // namespace engine
