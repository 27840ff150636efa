/*
 * Inject must run before Awake, which dereferences the event manager to subscribe the virtual
 * Apply, so each resize reaches the derived piece's own override for as long as the listener
 * member holds the subscription.
 */
#include "game/ui/OrientationChangeListener.h"

#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "game/ui/SafeAreaLayout.h"

namespace game {

void OrientationChangeListener::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
}

void OrientationChangeListener::Awake() {
  resized_ = ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this,
                            &OrientationChangeListener::Apply);
}

bool OrientationChangeListener::IsLandscape() const {
  return safe_area::IsLandscape(*screen_);
}

}  // namespace game
