#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Transform;

// Runs every tween, delayed call and repeating call. Game-time tweens advance by the scaled
// frame time, real-time ones by the unscaled frame time.
//
// Timing: elapsed time is summed in double; a loop that ends inside a frame carries the rest of
// the frame into the next loop, and a finished tween sits exactly on its end value. A tween made
// between two updates first advances on the next update; one made during an update (by a
// callback) waits for the update after it. Start values are taken when a tween first advances
// past its delay.
//
// Callbacks run inside Update (or inside the Kill/Complete call that caused them) and may make,
// kill, complete and restart any tween. Value tweens use OutQuad unless told otherwise;
// punches, sequences and calls run linearly.
//
// Transform tweens are linked to their object's lifetime and target the transform, so they die
// silently when the object is destroyed and KillTweensOf(&transform) finds them. Tweens through
// getters and setters capture whatever the caller gives them: link them (SetLink) when the
// captured object can go away first.
class TweenManager {
 public:
  TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Called once per frame by the app. Must not be called from a tween callback.
  void Update(float gameDelta, float realDelta);
  // Stops everything without completion callbacks (scene change).
  void KillAll();

  // A value through a getter and a setter; the getter's type (float, double, Vector2, Vector3 or
  // Color) is the value's type.
  template <class Get, class Set>
  TweenHandle To(Get get, Set set, std::invoke_result_t<Get&> to, float duration);

  // A fill amount (0..1) through a getter and a setter.
  TweenHandle Fill(std::function<float()> get, std::function<void(float)> set, float to,
                   float duration);
  TweenHandle ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to,
                      float duration);
  // Only the alpha of a colour.
  TweenHandle Fade(std::function<Color()> get, std::function<void(Color)> set, float alpha,
                   float duration);
  // The anchored position of a UI rectangle, or of its x or y alone.
  TweenHandle AnchorPos(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                        float duration);
  TweenHandle AnchorPosX(std::function<Vector2()> get, std::function<void(Vector2)> set, float to,
                         float duration);
  TweenHandle AnchorPosY(std::function<Vector2()> get, std::function<void(Vector2)> set, float to,
                         float duration);

  // World position, or one axis of it.
  TweenHandle Move(Transform& transform, Vector3 to, float duration);
  TweenHandle MoveX(Transform& transform, float to, float duration);
  TweenHandle MoveY(Transform& transform, float to, float duration);
  // Local position, or one axis of it.
  TweenHandle LocalMove(Transform& transform, Vector3 to, float duration);
  TweenHandle LocalMoveX(Transform& transform, float to, float duration);
  TweenHandle LocalMoveY(Transform& transform, float to, float duration);
  TweenHandle Scale(Transform& transform, Vector3 to, float duration);
  TweenHandle Scale(Transform& transform, float uniform, float duration);
  // Local rotation about z in degrees; full turns count (-360 spins once).
  TweenHandle Rotate(Transform& transform, float degrees, float duration);

  // Punches push the value by amount and swing back to the start, where they end exactly.
  // vibrato: oscillations over the duration; elasticity (0..1): how far each swing back passes
  // the start, relative to the swing out.
  TweenHandle PunchScale(Transform& transform, Vector3 amount, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
  TweenHandle PunchPosition(Transform& transform, Vector3 amount, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
  TweenHandle PunchRotation(Transform& transform, float degrees, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

  // An empty sequence to fill.
  SequenceHandle Sequence();

  // Calls fn once, seconds from now (fn is the call's OnComplete).
  TweenHandle DelayedCall(float seconds, std::function<void()> fn);
  // Calls fn every interval seconds, count times (-1: until killed). The first call comes one
  // interval from now (fn is the call's OnStepComplete; OnComplete follows the last call).
  TweenHandle Repeat(float interval, std::function<void()> fn, int count = -1);

  // Kills every tween whose target is target (see Kill for complete); tweens inside sequences
  // are taken out of them and the rest of the sequence plays on. Returns how many died.
  int KillTweensOf(const void* target, bool complete = false);
  // A live tween (or a tween inside a live sequence) has this target.
  bool IsTweening(const void* target);
  // Live tweens, sequences and calls, not counting the children of sequences.
  size_t ActiveCount();
  // Real seconds from now until some tween next changes a value or fires a call, at this time
  // scale: 0 while a value tween plays every frame, the wait of a delayed call or of a
  // rate-limited tween's next step otherwise; infinity when nothing is waiting. A front end
  // sleeps this long when nothing else is due.
  double SecondsToNextChange(float timeScale) const;
  // Some rate-limited tween took a step in the last Update.
  bool steppedAtRate() const { return steppedAtRate_; }

 private:
  friend class HandleBase;
  friend class SequenceHandle;

  // A list entry remembers the generation so a reused record is never taken for its old owner.
  struct Entry {
    uint32_t index = 0;
    uint32_t generation = 0;
  };

  Tween* Find(uint32_t index, uint32_t generation) { return pool_.Find(index, generation); }
  uint32_t Create(TweenKind kind);
  TweenHandle Make(TweenAccessor accessor, const TweenValue& to, float duration,
                   uint8_t axes = axis::kAll);
  TweenHandle MakeTransform(Transform& transform, TransformProperty property, TweenKind kind,
                            const TweenValue& to, float duration, uint8_t axes = axis::kAll);
  TweenHandle Punch(Transform& transform, TransformProperty property, const TweenValue& amount,
                    float duration, int vibrato, float elasticity);
  int KillMatching(Tween& t, const void* target, bool complete);
  bool Targets(const Tween& t, const void* target) const;
  bool CanRelease() const { return !updating_ && !player_.InCallback(); }
  void MergePending();
  void Compact();
  template <class Fn>
  void ForEachTopLevel(Fn&& fn);

  TweenPool pool_{};
  TweenPlayer player_{pool_};
  std::vector<Entry> active_{};
  std::vector<Entry> pending_{};
  bool updating_ = false;
  bool steppedAtRate_ = false;
  // Game and real time since the manager was made. Tweens at a rate step when one of these
  // crosses a multiple of their step, so all tweens of a rate step in the same frames whenever
  // they began, and a screen full of them is presented at that rate, not at the frame rate.
  double gameClock_ = 0.0;
  double realClock_ = 0.0;
};

template <class Get, class Set>
TweenHandle TweenManager::To(Get get, Set set, std::invoke_result_t<Get&> to, float duration) {
  using T = std::remove_cvref_t<std::invoke_result_t<Get&>>;
  if constexpr (std::is_same_v<T, float>) {
    return Make(FloatAccess{std::move(get), std::move(set)}, Pack(static_cast<double>(to)),
                duration);
  } else if constexpr (std::is_same_v<T, double>) {
    return Make(DoubleAccess{std::move(get), std::move(set)}, Pack(to), duration);
  } else if constexpr (std::is_same_v<T, Vector2>) {
    return Make(Vector2Access{std::move(get), std::move(set)}, Pack(to), duration);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    return Make(Vector3Access{std::move(get), std::move(set)}, Pack(to), duration);
  } else if constexpr (std::is_same_v<T, Color>) {
    return Make(ColorAccess{std::move(get), std::move(set)}, Pack(to), duration);
  } else {
    static_assert(sizeof(T) == 0, "tween: To needs a float, double, Vector2, Vector3 or Color");
  }
}

}  // namespace engine
