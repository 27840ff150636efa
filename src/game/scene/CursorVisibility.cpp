/*
 * Each LateUpdate works out whether the frame should show and calls SetEnabled only when that
 * differs from its current state; without a frame it does nothing.
 */
#include "game/scene/CursorVisibility.h"

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/ui/KeyNavigation.h"

namespace game {

void CursorVisibility::LateUpdate() {
  if (frame == nullptr) {
    return;
  }
  const bool shown = input == nullptr || (input->navigatingByKeys() &&
                                          (navigation == nullptr || !navigation->FieldHasKeys()));
  if (frame->enabled() != shown) {
    frame->SetEnabled(shown);
  }
}

}  // namespace game
