/*
 * Sets the object's local scale by the screen's orientation; Inject must come before Start, which
 * subscribes Apply and runs it once.
 */
#include "game/ui/UIScaler.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SafeAreaLayout.h"

namespace game {

void UIScaler::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
}

void UIScaler::Start() {
  rectTransform = gameObject().GetComponent<engine::RectTransform>();
  resized_ = ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this, &UIScaler::Apply);
  Apply();
}

void UIScaler::Apply() {
  // The whole scale is replaced, so one set elsewhere lasts only until the next call.
  transform().localScale = safe_area::IsLandscape(*screen_) ? horizontalScale : vecticalScale;
}

}  // namespace game
