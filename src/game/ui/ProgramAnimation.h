#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
class TweenManager;
}  // namespace engine

namespace game {

// What an animation can be played on: a transform, a UI rectangle or an image. Each kind takes
// only the targets of its own kind and ignores the rest.
//
// The transform of a UI object is its rectangle: a transform whose object carries a RectTransform
// is taken as that rectangle, so a caller that passes "its own transform" reaches the vertical
// kinds too.
class AnimationTarget {
 public:
  AnimationTarget() = default;
  AnimationTarget(engine::Transform* transform);            // NOLINT
  AnimationTarget(engine::RectTransform* rect);             // NOLINT
  AnimationTarget(engine::Image* image) : image_(image) {}  // NOLINT

  // The transform of a transform or UI rectangle target; null for an image or no target.
  engine::Transform* transform() const { return transform_; }
  // The rectangle of a UI rectangle target; null otherwise.
  engine::RectTransform* rectTransform() const { return rect_; }
  engine::Image* image() const { return image_; }

 private:
  engine::Transform* transform_ = nullptr;
  engine::RectTransform* rect_ = nullptr;
  engine::Image* image_ = nullptr;
};

// A small reusable animation, configured once and shared by every object that refers to it (all
// elements play the same wobble). Each Play is an independent run on its target, so one asset
// animates several targets at the same time. Tweens run on the target's app, in game time, and
// die with the target's object.
class ProgramAnimation {
 public:
  ProgramAnimation() = default;
  ProgramAnimation(const ProgramAnimation&) = delete;
  ProgramAnimation& operator=(const ProgramAnimation&) = delete;
  virtual ~ProgramAnimation() = default;

  // A sequence slot for the kinds that keep their run on the asset; empty for the others.
  engine::SequenceHandle sequence{};
  // Steps a second, for the kinds that step at a rate of their own (0: their default).
  float rate = 0.0f;
  // Called once when a run of a kind that reports its end finishes. A caller that waits sets it
  // right before Play: the run keeps the callback held at the moment it started, and Play never
  // clears it.
  std::function<void()> OnComplete{};

  // Starts a run on target; a target of the wrong kind (or none, or one outside a started scene)
  // does nothing at all and never calls OnComplete.
  virtual void Play(AnimationTarget target) = 0;

 protected:
  // The tweens of the app the transform's object runs in, or null when the object is not part
  // of a started scene (nothing could advance a run then). Brings a UI object's layout up to
  // date first, so that tweens of its transform start from where it shows.
  static engine::TweenManager* TweensOf(const engine::Transform& transform);
  // The same for a target, whose kind is already known: the hot path of the elements' wobble,
  // which skips searching the object for a rectangle on every play.
  static engine::TweenManager* TweensOf(const AnimationTarget& target);

 private:
  static engine::TweenManager* TweensOf(const engine::Transform& transform,
                                        const engine::RectTransform* rect);
};

// Sets the local scale to startScale at once when that has a length above 0, then tweens it to
// scale over time seconds with the default ease. Reports its end.
class ScaleAnimation final : public ProgramAnimation {
 public:
  engine::Vector3 startScale{};
  engine::Vector3 scale = engine::Vector3::One();
  float time = 0.0f;
  engine::Transform* transform = nullptr;  // the last target; never followed

  void Play(AnimationTarget target) override;
};

// Punches the local position by target over duration seconds (vibrato 5, elasticity 0.3): a
// hop that settles where it began.
class JumpAnimation final : public ProgramAnimation {
 public:
  engine::Vector3 target{};
  float duration = 0.0f;
  engine::Transform* transform = nullptr;  // the last target; never followed

  void Play(AnimationTarget playTarget) override;
};

// Lifts the object by height at once, then drops its y back by height in 0.5 seconds with an
// out-bounce. Reports its end.
class FallAnimation final : public ProgramAnimation {
 public:
  static constexpr float kFallTime = 0.5f;

  float height = 0.0f;
  engine::Transform* transform = nullptr;  // the last target; never followed

  void Play(AnimationTarget target) override;
};

// Punches the local scale by scale over duration seconds (vibrato 5, elasticity 0.3): a springy
// wobble that ends at the scale it began with.
class WobbleAnimation final : public ProgramAnimation {
 public:
  // Every paying element wobbles, so on an idle field this is what the screen is presented at:
  // it steps at `rate` (the field's FieldMotionRate; FieldMotionRate::kLarge when not given),
  // with the other idle animations in the same frames.
  engine::Vector3 scale{};
  float duration = 0.0f;
  engine::Transform* transform = nullptr;  // the last target; never followed

  void Play(AnimationTarget target) override;
};

}  // namespace game
