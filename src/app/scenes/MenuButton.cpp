/*
 * Sets a button's picture and tint from its state on each late update, and selects the button at
 * the start if asked to.
 */
#include "app/scenes/MenuButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace app {

void MenuButton::Start() {
  if (selectOnStart && button != nullptr) {
    button->Select();
  }
}

void MenuButton::LateUpdate() {
  if (button == nullptr || image == nullptr) {
    return;
  }
  // Without a pressed picture, a held button keeps its normal one.
  const auto& wanted = button->isPressed() && pressed ? pressed : normal;
  if (image->sprite != wanted) {
    image->sprite = wanted;
  }
  image->color = button->isSelected() ? selectedTint : engine::Color::White();
}

}  // namespace app
