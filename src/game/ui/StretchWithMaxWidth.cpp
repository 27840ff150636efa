/*
 * Sizes the panel to its parent's width, capped by maxWidth. Inject supplies the event manager and
 * the skin, so it must run before Start, which finds the two rectangles, subscribes Apply to
 * resizes and calls it once.
 */
#include "game/ui/StretchWithMaxWidth.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SkinController.h"

namespace game {

void StretchWithMaxWidth::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  skinController = &c.Get<SkinController>();
}

void StretchWithMaxWidth::Start() {
  rectTransform = gameObject().GetComponent<engine::RectTransform>();
  assert(rectTransform && "StretchWithMaxWidth needs a rectangle");
  parentRectTransform = rectTransform->parentRectTransform();
  resized_ =
      ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this, &StretchWithMaxWidth::Apply);
  Apply();
}

void StretchWithMaxWidth::Apply() {
  if (parentRectTransform == nullptr) {
    return;
  }
  float k = 1.0f;
  // With maxWidth 900, a wider parent and a scale of 0.75 the panel is set to 900 / 0.75 = 1200.
  if (skinController->skin == SKINS::BRIMVALE) {
    k = transform().localScale.x;
  }
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  const float width = std::clamp(parentRectTransform->width(), 0.0f, std::max(0.0f, maxWidth));
  // A zero scale would leave no finite width; the panel then keeps the plain one.
  rectTransform->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal,
                                           k != 0.0f ? width / k : width);
}

}  // namespace game
