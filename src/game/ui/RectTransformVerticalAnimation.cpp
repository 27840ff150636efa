/*
 * Both kinds take the target's rectangle, get the tween manager through TweensOf and hand SlideY a
 * destination; without a rectangle or a started scene they return before changing anything. One
 * reads its destination from the asset, the other measures it from the rectangle.
 */
#include "game/ui/RectTransformVerticalAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// A tween of the rectangle's anchored y that dies with its object and is found by the rectangle.
engine::TweenHandle SlideY(engine::TweenManager& tweens, engine::RectTransform& rect, float to,
                           float duration) {
  // The two lambdas run on later frames, so they copy this pointer; the link to the object ends
  // the tween before the pointer can dangle.
  engine::RectTransform* r = &rect;
  return tweens
      .AnchorPosY([r] { return r->anchoredPosition(); },
                  [r](engine::Vector2 p) { r->SetAnchoredPosition(p); }, to, duration)
      .SetLink(rect.gameObject())
      .SetTarget(&rect);
}

}  // namespace

void RectTransformVerticalAnimation::Play(AnimationTarget target) {
  engine::RectTransform* rect = target.rectTransform();
  engine::TweenManager* tweens = rect ? TweensOf(rect->transform()) : nullptr;
  if (tweens == nullptr) {
    return;
  }
  rectTransform = rect;
  engine::TweenHandle run =
      SlideY(*tweens, *rect, targetPosition, duration).SetEase(engine::Ease::InOutCirc);
  if (OnComplete) {
    run.OnComplete(OnComplete);
  }
}

void RectTransformVerticalHide::Play(AnimationTarget target) {
  engine::RectTransform* rect = target.rectTransform();
  engine::TweenManager* tweens = rect ? TweensOf(rect->transform()) : nullptr;
  if (tweens == nullptr) {
    return;
  }
  rectTransform = rect;
  // Measured once, after TweensOf has brought the layout up to date: a height of 200 slides to
  // 200, or to -200 with reverse.
  const float height = rect->height();
  engine::TweenHandle run = SlideY(*tweens, *rect, reverse ? -height : height, duration);
  if (OnComplete) {
    run.OnComplete(OnComplete);
  }
}

}  // namespace game
