/*
 * Turns pointer and confirm input into click events, with interactability checked again when the
 * event fires, while selection itself is held by the shared Input.
 */
#include "engine/ui/Button.h"

#include "engine/di/Container.h"
#include "engine/input/Input.h"

namespace engine {

void Button::Inject(Container& container) {
  // An Input given earlier through SetInput is kept.
  if (!input_) {
    input_ = container.Resolve<Input>();
  }
}

void Button::SetNeighbour(MoveDirection direction, Button* neighbour) {
  // The enumerator is the array index, Left 0 to Down 3, so a new direction needs a larger
  // neighbours_.
  neighbours_[static_cast<int>(direction)].Reset(neighbour);
}

Button* Button::neighbour(MoveDirection direction) const {
  return neighbours_[static_cast<int>(direction)].get();
}

void Button::Select() {
  if (input_) {
    input_->Select(this);
  }
}

bool Button::isSelected() const {
  return input_ && input_->selected() == this;
}

void Button::Click() {
  if (interactable && isActiveAndEnabled()) {
    onClick.Invoke();
  }
}

void Button::Submit() {
  if (!interactable || !isActiveAndEnabled()) {
    return;
  }
  if (onSubmit.listenerCount() > 0) {
    onSubmit.Invoke();
  } else {
    onClick.Invoke();
  }
}

void Button::OnPointerDown(const PointerEventData& /*e*/) {
  // Assigning the flag means a press while non-interactable also clears it.
  pressed_ = interactable;
}

void Button::OnPointerUp(const PointerEventData& /*e*/) {
  pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData& /*e*/) {
  Click();
}

}  // namespace engine
