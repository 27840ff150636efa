#include "game/ui/OrientationChange.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SafeAreaLayout.h"

void EnableOnOrientationChange::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
}

void EnableOnOrientationChange::Awake() {
  resized_ = ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this,
                            &EnableOnOrientationChange::Apply);
}

void EnableOnOrientationChange::Apply() {
  gameObject().SetActive(safe_area::IsLandscape(*screen_) ? showOnLandscape : showOnPortrait);
}

void MoveOnOrientationChange::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
}

void MoveOnOrientationChange::Awake() {
  rectTransform = gameObject().GetComponent<engine::RectTransform>();
  assert(rectTransform && "MoveOnOrientationChange needs a rectangle");
  resized_ = ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this,
                            &MoveOnOrientationChange::Apply);
}

void MoveOnOrientationChange::Apply() {
  rectTransform->SetAnchoredPosition(safe_area::IsLandscape(*screen_) ? positionHorizontal
                                                                      : positionVertical);
}

void ReplaceSpriteOnOrientationChange::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
}

void ReplaceSpriteOnOrientationChange::Awake() {
  image = gameObject().GetComponent<engine::Image>();
  assert(image && "ReplaceSpriteOnOrientationChange needs an image");
  resized_ = ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this,
                            &ReplaceSpriteOnOrientationChange::Apply);
}

void ReplaceSpriteOnOrientationChange::Apply() {
  image->sprite = safe_area::IsLandscape(*screen_) ? horizontalSprite : verticalSprite;
}

void RectShape::ApplyTo(engine::RectTransform& rect) const {
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.sizeDelta = sizeDelta;
  rect.SetAnchoredPosition(anchoredPosition);
}

void ReshapeOnOrientationChange::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
}

void ReshapeOnOrientationChange::Awake() {
  rectTransform = gameObject().GetComponent<engine::RectTransform>();
  assert(rectTransform && "ReshapeOnOrientationChange needs a rectangle");
  resized_ = ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this,
                            &ReshapeOnOrientationChange::Apply);
  Apply();
}

void ReshapeOnOrientationChange::Apply() {
  (safe_area::IsLandscape(*screen_) ? landscape : portrait).ApplyTo(*rectTransform);
}
