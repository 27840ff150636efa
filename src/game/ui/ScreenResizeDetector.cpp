/*
 * Compares the screen with the previous frame's values and, on a difference, schedules a delayed
 * SCREEN_RESIZED on the event bus. Inject must run before the first Update.
 */
#include "game/ui/ScreenResizeDetector.h"

#include "engine/core/App.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "game/core/EventManager.h"

namespace game {

void ScreenResizeDetector::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
}

void ScreenResizeDetector::Update() {
  const float width = static_cast<float>(screen_->width());
  const float height = static_cast<float>(screen_->height());
  const engine::ScreenOrientation orientation = screen_->orientation();
  if (width != prevScreenWidth || height != prevScreenHeight || orientation != prevOrientation) {
    app().tweens().DelayedCall(kDelay, [this] { SendResizeEvent(); }).SetLink(alive_);
  }
  // Stored on every frame, so one change is noticed once; a size that changes over three frames
  // schedules three separate events.
  prevScreenWidth = width;
  prevScreenHeight = height;
  prevOrientation = orientation;
}

void ScreenResizeDetector::SendResizeEvent() {
  eventManager->TriggerEvent(GameEvent::SCREEN_RESIZED);
}

}  // namespace game
