/*
 * Sets the canvas scaler's match from the screen's size, on waking and on each SCREEN_RESIZED;
 * MatchFor makes the choice and Apply writes it.
 */
#include "game/ui/HudCanvasMatch.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace game {

void HudCanvasMatch::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
}

void HudCanvasMatch::Awake() {
  canvas = gameObject().GetComponent<engine::Canvas>();
  assert(canvas && "HudCanvasMatch needs a canvas");
  resized_ = ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this, &HudCanvasMatch::Apply);
  Apply();
}

// Cross-multiplying compares the two ratios without a division, so a zero width needs no special
// case. Against a 1080 x 1920 reference, 1536 x 2048 gives 2211840 < 2949120 and so 0.5, while
// 1080 x 2400 gives 2592000 against 2073600 and so 0.
float HudCanvasMatch::MatchFor(float width, float height, float referenceWidth,
                               float referenceHeight) {
  // A square screen does not count as landscape and goes on to the portrait test.
  if (height < width) {
    return 1.0f;
  }
  // Squatter than the reference: height / width below its height / width.
  return height * referenceWidth < referenceHeight * width ? kSquatPortraitMatch : 0.0f;
}

void HudCanvasMatch::Apply() {
  engine::CanvasScaler& scaler = canvas->scaler;
  scaler.matchShorterSide = false;
  scaler.match =
      MatchFor(static_cast<float>(screen_->width()), static_cast<float>(screen_->height()),
               scaler.referenceResolution.x, scaler.referenceResolution.y);
}

}  // namespace game
