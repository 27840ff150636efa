#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class TweenManager;

// A caller's reference to a tween, sequence or call: an index and generation into the manager's
// pool. Copy it freely. Once the tween has died (completed, killed, or its linked object was
// destroyed) every operation is a no-op and IsActive() is false; a default handle refers to
// nothing. Handles must not outlive their manager.
class HandleBase {
 public:
  HandleBase() = default;

  // The tween is alive: waiting for its delay, playing or paused.
  bool IsActive() const;
  // Alive and not paused.
  bool IsPlaying() const;
  // Seconds of one loop (for a sequence, the length of its timeline so far).
  float Duration() const;
  int CompletedLoops() const;

  // Stops the tween. With complete it first jumps to its end value and runs OnComplete.
  // OnKill runs either way.
  void Kill(bool complete = false) const;
  // Same as Kill(true).
  void Complete() const;

  friend bool operator==(const HandleBase& a, const HandleBase& b) = default;

 protected:
  HandleBase(TweenManager* manager, uint32_t index, uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}

  Tween* Get() const;

  void SetEaseImpl(Ease ease) const;
  void SetDelayImpl(float seconds) const;
  void SetLoopsImpl(int count, LoopType type) const;
  void SetRelativeImpl(bool relative) const;
  void SetRealTimeImpl(bool realTime) const;
  void SetRateImpl(float stepsPerSecond) const;
  void SetLinkImpl(std::weak_ptr<void> lifetime) const;
  void SetLinkImpl(const GameObject& object) const;
  void SetTargetImpl(const void* target) const;
  void SetFromImpl(const TweenValue& value, int arity) const;
  void SetCallbackImpl(std::function<void()> Tween::*slot, std::function<void()> fn) const;
  void PauseImpl() const;
  void PlayImpl() const;
  void RestartImpl() const;

  TweenManager* manager_ = nullptr;
  uint32_t index_ = kNoTween;
  uint32_t generation_ = 0;

 private:
  friend class TweenManager;
  friend class SequenceHandle;
};

// The fluent settings shared by tweens and sequences. Settings are meant to be given when the
// tween is made, before its first update; a tween that goes into a sequence must be set up
// before it is appended.
template <class Self>
class BasicHandle : public HandleBase {
 public:
  BasicHandle() = default;

  Self& SetEase(Ease ease) {
    SetEaseImpl(ease);
    return Me();
  }
  // Seconds to wait before the tween starts; its start value is taken when the wait is over.
  Self& SetDelay(float seconds) {
    SetDelayImpl(seconds);
    return Me();
  }
  // Plays count loops in all (-1: without end). Yoyo plays every second loop backwards.
  Self& SetLoops(int count, LoopType type = LoopType::Restart) {
    SetLoopsImpl(count, type);
    return Me();
  }
  // The end value given is an offset from the start value.
  Self& SetRelative(bool relative = true) {
    SetRelativeImpl(relative);
    return Me();
  }
  // true: runs on real (unscaled) time; false (default): on game time.
  Self& SetUpdate(bool realTime) { return SetRealTime(realTime); }
  Self& SetRealTime(bool realTime = true) {
    SetRealTimeImpl(realTime);
    return Me();
  }
  // Advances the tween only stepsPerSecond times a second (top-level tweens; 0: every frame).
  // Time is not lost: each step covers all the time since the last one.
  Self& SetRate(float stepsPerSecond) {
    SetRateImpl(stepsPerSecond);
    return Me();
  }
  // The tween dies silently (no callbacks) once the lifetime expires, before it touches its
  // target again.
  Self& SetLink(std::weak_ptr<void> lifetime) {
    SetLinkImpl(std::move(lifetime));
    return Me();
  }
  Self& SetLink(const GameObject& object) {
    SetLinkImpl(object);
    return Me();
  }
  // The object KillTweensOf finds this tween by (transform tweens have their transform).
  Self& SetTarget(const void* target) {
    SetTargetImpl(target);
    return Me();
  }
  // Starts from this value instead of the current one; the target takes it at once.
  Self& SetFrom(double value) { return From(Pack(value), 1); }
  Self& SetFrom(Vector2 value) { return From(Pack(value), 2); }
  Self& SetFrom(Vector3 value) { return From(Pack(value), 3); }
  Self& SetFrom(Color value) { return From(Pack(value), 4); }

  // Runs once when the tween reaches its end (after its last loop), or on Kill(true).
  Self& OnComplete(std::function<void()> fn) { return On(&Tween::onComplete, std::move(fn)); }
  // Runs at the end of every loop.
  Self& OnStepComplete(std::function<void()> fn) {
    return On(&Tween::onStepComplete, std::move(fn));
  }
  // Runs after every update that moved the value.
  Self& OnUpdate(std::function<void()> fn) { return On(&Tween::onUpdate, std::move(fn)); }
  // Runs when the tween dies, except when its linked object expired or on KillAll.
  Self& OnKill(std::function<void()> fn) { return On(&Tween::onKill, std::move(fn)); }

  Self& Pause() {
    PauseImpl();
    return Me();
  }
  Self& Play() {
    PlayImpl();
    return Me();
  }
  // Back to the start value and the start of the delay, playing.
  Self& Restart() {
    RestartImpl();
    return Me();
  }

 protected:
  using HandleBase::HandleBase;

 private:
  Self& Me() { return static_cast<Self&>(*this); }
  Self& From(const TweenValue& value, int arity) {
    SetFromImpl(value, arity);
    return Me();
  }
  Self& On(std::function<void()> Tween::*slot, std::function<void()> fn) {
    SetCallbackImpl(slot, std::move(fn));
    return Me();
  }
};

// A tween of a value, a punch, or a delayed or repeating call.
class TweenHandle : public BasicHandle<TweenHandle> {
 public:
  TweenHandle() = default;

 private:
  friend class TweenManager;
  using BasicHandle::BasicHandle;
};

// A timeline of tweens and callbacks. Build it completely before its first update; its children
// then belong to it (they are not advanced on their own and die with it). Its ease (Linear by
// default) reshapes the whole timeline.
class SequenceHandle : public BasicHandle<SequenceHandle> {
 public:
  SequenceHandle() = default;

  // Adds the tween at the end of the timeline.
  SequenceHandle& Append(const HandleBase& tween);
  // Adds the tween to start with the item appended last.
  SequenceHandle& Join(const HandleBase& tween);
  // Adds the tween to start at this time.
  SequenceHandle& Insert(float seconds, const HandleBase& tween);
  // Leaves a gap at the end of the timeline.
  SequenceHandle& AppendInterval(float seconds);
  // Moves everything later, leaving a gap at the start.
  SequenceHandle& PrependInterval(float seconds);
  // Calls fn when playback reaches the end of the timeline as it is now.
  SequenceHandle& AppendCallback(std::function<void()> fn);
  // Calls fn when playback reaches this time.
  SequenceHandle& InsertCallback(float seconds, std::function<void()> fn);

 private:
  friend class TweenManager;
  using BasicHandle::BasicHandle;

  void Place(const HandleBase& tween, double start);
  void PlaceCallback(std::function<void()> fn, double start);
};

}  // namespace engine
