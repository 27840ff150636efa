/*
 * Each piece's Apply asks IsLandscape which of its two settings holds now and writes it to the
 * object, its rectangle or its image. The Awake overrides fetch the component first and only then
 * call the base Awake, because that subscribes Apply to the resize event and Apply dereferences
 * the component without a check.
 */
#include "game/ui/OrientationChange.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void EnableOnOrientationChange::Apply() {
  gameObject().SetActive(IsLandscape() ? showOnLandscape : showOnPortrait);
}

void MoveOnOrientationChange::Awake() {
  rectTransform = gameObject().GetComponent<engine::RectTransform>();
  assert(rectTransform && "MoveOnOrientationChange needs a rectangle");
  OrientationChangeListener::Awake();
}

void MoveOnOrientationChange::Apply() {
  rectTransform->SetAnchoredPosition(IsLandscape() ? positionHorizontal : positionVertical);
}

void ReplaceSpriteOnOrientationChange::Awake() {
  image = gameObject().GetComponent<engine::Image>();
  assert(image && "ReplaceSpriteOnOrientationChange needs an image");
  OrientationChangeListener::Awake();
}

void ReplaceSpriteOnOrientationChange::Apply() {
  image->sprite = IsLandscape() ? horizontalSprite : verticalSprite;
}

void RectShape::ApplyTo(engine::RectTransform& rect) const {
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.sizeDelta = sizeDelta;
  // The position goes in last, so its setter runs when the anchors, pivot and size already hold
  // the new shape.
  rect.SetAnchoredPosition(anchoredPosition);
}

void ReshapeOnOrientationChange::Awake() {
  rectTransform = gameObject().GetComponent<engine::RectTransform>();
  assert(rectTransform && "ReshapeOnOrientationChange needs a rectangle");
  OrientationChangeListener::Awake();
  // Needs both the rectangle fetched above and the injected screen that IsLandscape reads.
  Apply();
}

void ReshapeOnOrientationChange::Apply() {
  (IsLandscape() ? landscape : portrait).ApplyTo(*rectTransform);
}

}  // namespace game
