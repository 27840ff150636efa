/*
 * Places the footer on waking and again on each SCREEN_RESIZED through the one Fit, which writes
 * the position directly and starts no tween.
 */
#include "game/ui/FooterFitter.h"

#include <cassert>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SafeAreaLayout.h"

namespace game {

void FooterFitter::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
}

void FooterFitter::Awake() {
  rectTransform = gameObject().GetComponent<engine::RectTransform>();
  m_mainCanvas = engine::Canvas::Of(gameObject());
  assert(rectTransform && m_mainCanvas && "FooterFitter needs a rectangle inside a canvas");
  resized_ = ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this, &FooterFitter::Fit);
  Fit();
}

void FooterFitter::Fit() {
  engine::TweenManager& tweens = app().tweens();
  // A tween may be filed under the rectangle or under its transform, which is what Footer hands
  // its animations, so both are cleared; one left running could overwrite the position set below.
  tweens.KillTweensOf(rectTransform);
  tweens.KillTweensOf(&rectTransform->transform());
  const float canvasHeight = safe_area::CanvasHeight(*m_mainCanvas);
  safe_area::FitSides(*rectTransform, *screen_, canvasHeight);
  // Read after FitSides, so that a change it makes to x is kept and only y is replaced.
  const engine::Vector2 at = rectTransform->anchoredPosition();
  rectTransform->SetAnchoredPosition({at.x, safe_area::FooterY(*screen_, canvasHeight)});
}

}  // namespace game
