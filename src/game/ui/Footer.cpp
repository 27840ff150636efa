/*
 * Switches the footer object on and off around two optional animations, with Show first aiming a
 * vertical slide at the safe area's bottom for the current screen.
 */
#include "game/ui/Footer.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/ui/ProgramAnimation.h"
#include "game/ui/RectTransformVerticalAnimation.h"
#include "game/ui/SafeAreaLayout.h"

namespace game {

void Footer::Inject(engine::Container& c) {
  screen_ = &c.Get<engine::Screen>();
}

void Footer::Show() {
  // Another kind of animation plays as the scene set it up, and without a canvas the slide keeps
  // the targetPosition it already had.
  if (auto* slide = dynamic_cast<RectTransformVerticalAnimation*>(appearAnimation)) {
    const engine::Canvas* canvas = engine::Canvas::Of(gameObject());
    if (canvas != nullptr) {
      slide->targetPosition = safe_area::FooterY(*screen_, safe_area::CanvasHeight(*canvas));
    }
  }
  if (appearAnimation != nullptr) {
    appearAnimation->Play(&transform());
  }
  gameObject().SetActive(true);
}

void Footer::Hide() {
  gameObject().SetActive(false);
  if (disappearAnimation != nullptr) {
    disappearAnimation->Play(&transform());
  }
}

}  // namespace game
