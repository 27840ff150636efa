/*
 * Turns a target into tweens on its app's tween manager. Each Play first asks TweensOf for that
 * manager and, on null, returns before it has touched the target or the asset. Otherwise it
 * records the transform, applies a starting scale or lift at once where the kind has one, and
 * starts the tween. A target settles its rectangle when it is constructed, which is what lets
 * TweensOf update the layout without another search.
 */
#include "game/ui/ProgramAnimation.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/field/FieldMotionRate.h"

namespace game {

namespace {

// Shared by the jump and the wobble, so a change to either constant alters both.
constexpr int kPunchVibrato = 5;
constexpr float kPunchElasticity = 0.3f;

}  // namespace

// A null transform leaves the rectangle null too; TweensOf then answers null and Play does
// nothing.
AnimationTarget::AnimationTarget(engine::Transform* transform)
    : transform_(transform),
      rect_(transform ? transform->gameObject().GetComponent<engine::RectTransform>() : nullptr) {}

AnimationTarget::AnimationTarget(engine::RectTransform* rect)
    : transform_(rect ? &rect->transform() : nullptr), rect_(rect) {}

engine::TweenManager* ProgramAnimation::TweensOf(const engine::Transform& transform) {
  return TweensOf(transform, transform.gameObject().GetComponent<engine::RectTransform>());
}

engine::TweenManager* ProgramAnimation::TweensOf(const AnimationTarget& target) {
  return target.transform() ? TweensOf(*target.transform(), target.rectTransform()) : nullptr;
}

engine::TweenManager* ProgramAnimation::TweensOf(const engine::Transform& transform,
                                                 const engine::RectTransform* rect) {
  engine::Scene* scene = transform.gameObject().scene();
  if (scene == nullptr || !scene->started()) {
    return nullptr;
  }
  // A UI object that has not been laid out yet (one just switched on) still holds its anchored
  // position as its local one; a tween starting from there would throw it off its place.
  if (rect != nullptr) {
    rect->SyncChain();
  }
  return &scene->app().tweens();
}

void ScaleAnimation::Play(AnimationTarget target) {
  engine::Transform* t = target.transform();
  engine::TweenManager* tweens = TweensOf(target);
  if (tweens == nullptr) {
    return;
  }
  transform = t;
  // A zero startScale, the default, means the tween begins at the scale the object has now, so
  // growing from nothing takes a tiny non-zero start.
  if (startScale.Length() > 0.0f) {
    t->localScale = startScale;
  }
  engine::TweenHandle run = tweens->Scale(*t, scale, time);
  if (OnComplete) {
    run.OnComplete(OnComplete);
  }
}

void JumpAnimation::Play(AnimationTarget playTarget) {
  engine::Transform* t = playTarget.transform();
  engine::TweenManager* tweens = TweensOf(playTarget);
  if (tweens == nullptr) {
    return;
  }
  transform = t;
  // The member target is the punch offset here, which is why the parameter has a different name.
  tweens->PunchPosition(*t, target, duration, kPunchVibrato, kPunchElasticity);
}

void FallAnimation::Play(AnimationTarget target) {
  engine::Transform* t = target.transform();
  engine::TweenManager* tweens = TweensOf(target);
  if (tweens == nullptr) {
    return;
  }
  transform = t;
  engine::Vector3 position = t->position();
  // Read before the lift, as it is where the fall ends: with y at 2 and height 3 the object jumps
  // to 5 and drops back to 2.
  const float landing = position.y;
  position.y += height;
  t->SetPosition(position);
  engine::TweenHandle run = tweens->MoveY(*t, landing, kFallTime).SetEase(engine::Ease::OutBounce);
  if (OnComplete) {
    run.OnComplete(OnComplete);
  }
}

void WobbleAnimation::Play(AnimationTarget target) {
  engine::Transform* t = target.transform();
  engine::TweenManager* tweens = TweensOf(target);
  if (tweens == nullptr) {
    return;
  }
  transform = t;
  // A rate of 0 or less falls back to FieldMotionRate::kLarge.
  tweens->PunchScale(*t, scale, duration, kPunchVibrato, kPunchElasticity)
      .SetRate(rate > 0.0f ? rate : FieldMotionRate::kLarge);
}

}  // namespace game
