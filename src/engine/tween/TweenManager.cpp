/*
 * Creates tweens in a shared pool, advances the top-level ones each frame and releases them after
 * they die. New entries wait in pending_; Update moves them to active_, hands each due tween its
 * time through player_, then compacts the list. An entry pairs an index with a generation, so one
 * that outlived its tween is recognised once the record is reused. Children of sequences share the
 * pool but are left out of these walks by their parent field. Two clocks, game and real, decide
 * when rate-limited tweens step.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr size_t kInitialCapacity = 256;
// Frame times summed in double fall this short of a step and still make it.
constexpr double kRateEpsilon = 1e-6;

// The number of the step of a tween at `rate` that the clock stands in.
int64_t RateSlot(double clock, float rate) {
  // The clock is cut into slots of 1 / rate seconds. At rate 10 a summed clock of
  // 0.7999999999999999 would land in slot 7; the epsilon lifts it into slot 8.
  return static_cast<int64_t>(std::floor(clock * static_cast<double>(rate) + kRateEpsilon));
}

}  // namespace

TweenManager::TweenManager() {
  active_.reserve(kInitialCapacity);
  pending_.reserve(kInitialCapacity);
}

void TweenManager::Update(float gameDelta, float realDelta) {
  assert(!updating_ && "tween: Update called from inside a tween callback");
  if (updating_) {
    return;
  }
  // Done before the loop, so tweens made since the last update already receive this frame's time.
  MergePending();
  // Both clocks move before any tween steps, so clock - delta below is the clock of the previous
  // frame.
  gameClock_ += gameDelta;
  realClock_ += realDelta;
  updating_ = true;
  steppedAtRate_ = false;
  // Tweens made during this loop go to pending_, so active_ does not change under it.
  for (size_t i = 0; i < active_.size(); ++i) {
    // The checks pass over entries whose record was reused, dead or paused tweens, and tweens that
    // now belong to a sequence.
    const Entry entry = active_[i];
    Tween& t = pool_[entry.index];
    if (t.generation != entry.generation || !t.Alive() || t.parent != kNoTween || t.paused) {
      continue;
    }
    // Tested before stepping, because a transform tween holds a plain pointer to its transform.
    if (t.LinkExpired()) {
      player_.Die(t, false);
      continue;
    }
    const double delta = t.realTime ? realDelta : gameDelta;
    if (t.rate > 0.0f) {
      // Held frames add up; the tween steps when the clock enters a new step of its rate.
      t.held += delta;
      const double clock = t.realTime ? realClock_ : gameClock_;
      // At rate 4 a frame from 0.24 to 0.26 enters slot 1 and steps, while one from 0.26 to 0.28
      // only adds to held. Slots belong to the shared clock, so tweens of one rate on the same
      // clock step in the same frame. A long frame across several slots makes one step with all
      // the held time.
      if (RateSlot(clock, t.rate) == RateSlot(clock - delta, t.rate)) {
        continue;
      }
      const double step = t.held;
      t.held = 0.0;
      steppedAtRate_ = true;
      player_.Step(t, step);
      continue;
    }
    player_.Step(t, delta);
  }
  updating_ = false;
  // Dead entries are removed only now, since removing them in the loop would shift the ones still
  // to be visited.
  Compact();
}

void TweenManager::KillAll() {
  if (CanRelease()) {
    // The lists must be emptied together with the pool, as their entries refer to its records.
    pool_.ReleaseAll();
    active_.clear();
    pending_.clear();
    return;
  }
  // When the records cannot be released yet, they are only marked. Walking the pool instead of the
  // lists reaches the children of sequences too. No callback runs here, and the top-level records
  // are released by a later MergePending or Compact.
  for (uint32_t i = 0; i < pool_.size(); ++i) {
    if (pool_[i].inUse) {
      pool_[i].dead = true;
    }
  }
}

// Tweens built from a getter and setter get neither a target nor a link here. Without SetTarget,
// KillTweensOf cannot find them; without SetLink, nothing ends them when an object used by the
// functions goes away.
TweenHandle TweenManager::Fill(std::function<float()> get, std::function<void(float)> set, float to,
                               float duration) {
  return Make(FloatAccess{std::move(get), std::move(set)}, Pack(static_cast<double>(to)), duration);
}

TweenHandle TweenManager::ColorTo(std::function<Color()> get, std::function<void(Color)> set,
                                  Color to, float duration) {
  return Make(ColorAccess{std::move(get), std::move(set)}, Pack(to), duration);
}

TweenHandle TweenManager::Fade(std::function<Color()> get, std::function<void(Color)> set,
                               float alpha, float duration) {
  // Alpha is the fourth component and kW limits the tween to it, so the three zeros are not end
  // values for the colour.
  return Make(ColorAccess{std::move(get), std::move(set)}, {0.0, 0.0, 0.0, alpha}, duration,
              axis::kW);
}

TweenHandle TweenManager::AnchorPos(std::function<Vector2()> get, std::function<void(Vector2)> set,
                                    Vector2 to, float duration) {
  return Make(Vector2Access{std::move(get), std::move(set)}, Pack(to), duration);
}

TweenHandle TweenManager::AnchorPosX(std::function<Vector2()> get, std::function<void(Vector2)> set,
                                     float to, float duration) {
  return Make(Vector2Access{std::move(get), std::move(set)}, Pack(Vector2{to, 0.0f}), duration,
              axis::kX);
}

TweenHandle TweenManager::AnchorPosY(std::function<Vector2()> get, std::function<void(Vector2)> set,
                                     float to, float duration) {
  return Make(Vector2Access{std::move(get), std::move(set)}, Pack(Vector2{0.0f, to}), duration,
              axis::kY);
}

TweenHandle TweenManager::Move(Transform& transform, Vector3 to, float duration) {
  return MakeTransform(transform, TransformProperty::Position, TweenKind::Value, Pack(to),
                       duration);
}

TweenHandle TweenManager::MoveX(Transform& transform, float to, float duration) {
  // The zeros only fill the vector: kX selects the component this tween drives. The other
  // single-axis functions work the same way.
  return MakeTransform(transform, TransformProperty::Position, TweenKind::Value,
                       Pack(Vector3{to, 0.0f, 0.0f}), duration, axis::kX);
}

TweenHandle TweenManager::MoveY(Transform& transform, float to, float duration) {
  return MakeTransform(transform, TransformProperty::Position, TweenKind::Value,
                       Pack(Vector3{0.0f, to, 0.0f}), duration, axis::kY);
}

TweenHandle TweenManager::LocalMove(Transform& transform, Vector3 to, float duration) {
  return MakeTransform(transform, TransformProperty::LocalPosition, TweenKind::Value, Pack(to),
                       duration);
}

TweenHandle TweenManager::LocalMoveX(Transform& transform, float to, float duration) {
  return MakeTransform(transform, TransformProperty::LocalPosition, TweenKind::Value,
                       Pack(Vector3{to, 0.0f, 0.0f}), duration, axis::kX);
}

TweenHandle TweenManager::LocalMoveY(Transform& transform, float to, float duration) {
  return MakeTransform(transform, TransformProperty::LocalPosition, TweenKind::Value,
                       Pack(Vector3{0.0f, to, 0.0f}), duration, axis::kY);
}

TweenHandle TweenManager::Scale(Transform& transform, Vector3 to, float duration) {
  return MakeTransform(transform, TransformProperty::LocalScale, TweenKind::Value, Pack(to),
                       duration);
}

TweenHandle TweenManager::Scale(Transform& transform, float uniform, float duration) {
  return Scale(transform, Vector3{uniform, uniform, uniform}, duration);
}

TweenHandle TweenManager::Rotate(Transform& transform, float degrees, float duration) {
  return MakeTransform(transform, TransformProperty::LocalRotation, TweenKind::Value,
                       Pack(static_cast<double>(degrees)), duration);
}

TweenHandle TweenManager::PunchScale(Transform& transform, Vector3 amount, float duration,
                                     int vibrato, float elasticity) {
  // The amount is an offset around the current scale, not a scale to reach.
  return Punch(transform, TransformProperty::LocalScale, Pack(amount), duration, vibrato,
               elasticity);
}

TweenHandle TweenManager::PunchPosition(Transform& transform, Vector3 amount, float duration,
                                        int vibrato, float elasticity) {
  return Punch(transform, TransformProperty::LocalPosition, Pack(amount), duration, vibrato,
               elasticity);
}

TweenHandle TweenManager::PunchRotation(Transform& transform, float degrees, float duration,
                                        int vibrato, float elasticity) {
  return Punch(transform, TransformProperty::LocalRotation, Pack(static_cast<double>(degrees)),
               duration, vibrato, elasticity);
}

SequenceHandle TweenManager::Sequence() {
  const uint32_t index = Create(TweenKind::Sequence);
  // Replaces the default OutQuad, which would bend the times at which the children play. The
  // duration starts at 0 and grows as items are placed.
  pool_[index].ease = Ease::Linear;
  return SequenceHandle(this, index, pool_[index].generation);
}

TweenHandle TweenManager::DelayedCall(float seconds, std::function<void()> fn) {
  const uint32_t index = Create(TweenKind::Call);
  Tween& t = pool_[index];
  t.ease = Ease::Linear;
  // The wait is the duration of an empty tween, not its delay. Even with 0 seconds, fn is not run
  // inside this call, as the tween is only queued.
  t.duration = std::max(0.0f, seconds);
  // fn occupies the completion slot, so setting OnComplete on the returned handle replaces it, and
  // Kill(true) runs it early.
  t.onComplete = std::move(fn);
  return TweenHandle(this, index, t.generation);
}

TweenHandle TweenManager::Repeat(float interval, std::function<void()> fn, int count) {
  assert(count != 0 && "tween: a repeating call needs a count above 0, or -1");
  // An endless repeat without an interval would have loops that take no time and no last one.
  assert((interval > 0.0f || count > 0) && "tween: an endless repeat needs an interval");
  const uint32_t index = Create(TweenKind::Call);
  Tween& t = pool_[index];
  t.ease = Ease::Linear;
  t.duration = std::max(0.0f, interval);
  t.loops = count < 0 ? -1 : std::max(1, count);
  // Running at the end of each loop puts the first call one interval from the start.
  // OnStepComplete on the returned handle would replace fn.
  t.onStepComplete = std::move(fn);
  return TweenHandle(this, index, t.generation);
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
  // Tweens without a target hold null, so a null argument would otherwise match all of them.
  if (target == nullptr) {
    return 0;
  }
  int killed = 0;
  ForEachTopLevel([&](Tween& t) { killed += KillMatching(t, target, complete); });
  return killed;
}

bool TweenManager::IsTweening(const void* target) {
  if (target == nullptr) {
    return false;
  }
  bool found = false;
  ForEachTopLevel([&](Tween& t) { found = found || Targets(t, target); });
  return found;
}

// Paused and still pending tweens count, while a sequence counts as one whatever it contains.
size_t TweenManager::ActiveCount() {
  size_t count = 0;
  ForEachTopLevel([&](Tween&) { ++count; });
  return count;
}

uint32_t TweenManager::Create(TweenKind kind) {
  const uint32_t index = pool_.Acquire();
  Tween& t = pool_[index];
  t.kind = kind;
  // Every tween starts out as top-level, even one soon to be appended; MergePending drops its
  // entry if it has a parent by then.
  pending_.push_back({index, t.generation});
  return index;
}

TweenHandle TweenManager::Make(TweenAccessor accessor, const TweenValue& to, float duration,
                               uint8_t axes) {
  const uint32_t index = Create(TweenKind::Value);
  Tween& t = pool_[index];
  t.accessor = std::move(accessor);
  t.to = to;
  t.duration = std::max(0.0f, duration);
  t.axes = axes;
  return TweenHandle(this, index, t.generation);
}

TweenHandle TweenManager::MakeTransform(Transform& transform, TransformProperty property,
                                        TweenKind kind, const TweenValue& to, float duration,
                                        uint8_t axes) {
  // Make queues the record as a value tween, and the fields below complete it before any update
  // can step it.
  TweenHandle handle = Make(TransformAccess{&transform, property}, to, duration, axes);
  Tween& t = pool_[handle.index_];
  t.kind = kind;
  // The transform's address is the key for KillTweensOf. The link follows its game object's
  // lifetime, because the accessor's plain pointer cannot show that the object is gone.
  t.target = &transform;
  t.link = transform.gameObject().lifetime();
  t.linked = true;
  return handle;
}

TweenHandle TweenManager::Punch(Transform& transform, TransformProperty property,
                                const TweenValue& amount, float duration, int vibrato,
                                float elasticity) {
  TweenHandle handle =
      MakeTransform(transform, property, TweenKind::Punch, amount, duration, axis::kAll);
  Tween& t = pool_[handle.index_];
  // Replaces the default OutQuad, so the swings are not retimed unless the caller sets another
  // ease.
  t.ease = Ease::Linear;
  t.vibrato = vibrato;
  t.elasticity = elasticity;
  return handle;
}

int TweenManager::KillMatching(Tween& t, const void* target, bool complete) {
  if (!t.Alive()) {
    return 0;
  }
  // A match ends the search in this branch: a sequence with this target counts as 1, and its
  // children are not counted again. Otherwise the children are searched, so two matching children
  // add 2.
  if (t.target == target) {
    player_.Kill(t, complete);
    return 1;
  }
  int killed = 0;
  for (size_t i = 0; i < t.items.size(); ++i) {
    if (t.items[i].child != kNoTween) {
      killed += KillMatching(pool_[t.items[i].child], target, complete);
    }
  }
  return killed;
}

bool TweenManager::Targets(const Tween& t, const void* target) const {
  // A dead sequence hides its children from the search, just as in KillMatching.
  if (!t.Alive()) {
    return false;
  }
  if (t.target == target) {
    return true;
  }
  for (const SequenceItem& item : t.items) {
    if (item.child != kNoTween && Targets(pool_[item.child], target)) {
      return true;
    }
  }
  return false;
}

void TweenManager::MergePending() {
  for (const Entry& entry : pending_) {
    Tween& t = pool_[entry.index];
    // Entries of children are dropped here without releasing the record, which their sequence
    // still uses.
    if (t.generation != entry.generation || !t.inUse || t.parent != kNoTween) {
      continue;
    }
    if (t.dead) {
      // A tween killed before its first update never enters active_, where Compact would find it,
      // so it is released here.
      pool_.Release(entry.index);
    } else {
      active_.push_back(entry);
    }
  }
  pending_.clear();
}

void TweenManager::Compact() {
  size_t kept = 0;
  for (const Entry& entry : active_) {
    Tween& t = pool_[entry.index];
    // This check must come before the release: after reuse, the index belongs to another tween,
    // whose record would be freed by mistake.
    if (t.generation != entry.generation || !t.inUse || t.parent != kNoTween) {
      continue;
    }
    if (t.dead) {
      pool_.Release(entry.index);
      continue;
    }
    // Survivors slide forward in their old order. kept never passes the entry being read, so
    // nothing unread is overwritten.
    active_[kept++] = entry;
  }
  active_.resize(kept);
}

template <class Fn>
void TweenManager::ForEachTopLevel(Fn&& fn) {
  // By index: a callback run by fn may add entries.
  for (std::vector<Entry>* list : {&active_, &pending_}) {
    for (size_t i = 0; i < list->size(); ++i) {
      // Copied, because a callback may add to the list and move its storage. Tweens such a
      // callback makes land in pending_, so the second pass visits them too.
      const Entry entry = (*list)[i];
      Tween& t = pool_[entry.index];
      if (t.generation == entry.generation && t.Alive() && t.parent == kNoTween) {
        fn(t);
      }
    }
  }
}

// Returns real seconds until some top-level tween can next change something, or infinity when none
// will. Pending tweens are included, since they start with the next update.
double TweenManager::SecondsToNextChange(float timeScale) const {
  double soonest = std::numeric_limits<double>::infinity();
  auto consider = [&](const Entry& entry) {
    const Tween& t = pool_[entry.index];
    if (t.generation != entry.generation || !t.Alive() || t.parent != kNoTween || t.paused) {
      return;
    }
    // 0 means a change with every frame, as for a running value tween or a call with an onUpdate.
    // For a plain call with delay 1, duration 2, one completed loop and 4.5 elapsed, the wait is 1
    // + 2 * 2 - 4.5 = 0.5.
    double wait = 0.0;
    if (t.elapsed < t.delay) {
      wait = t.delay - t.elapsed;
    } else if (t.kind == TweenKind::Call && !t.onUpdate) {
      // A call changes nothing until the end of its current loop.
      wait = t.delay + (t.completedLoops + 1) * t.duration - t.elapsed;
    }
    if (t.rate > 0.0f) {
      const double clock = t.realTime ? realClock_ : gameClock_;
      // The start of the next slot: at rate 4 and clock 0.6 the slot is 2, so next is 0.75 and the
      // wait at least 0.15. The larger wait wins, because the tween cannot step before its slot
      // begins.
      const double next = static_cast<double>(RateSlot(clock, t.rate) + 1) / t.rate;
      wait = std::max(wait, next - clock);
    }
    wait = std::max(0.0, wait);
    if (!t.realTime) {
      if (timeScale <= 0.0f) {
        // Leaves out this entry alone; tweens on real time still count.
        return;  // game time stands still
      }
      // Converts game seconds to real ones: 1 s at a time scale of 0.5 takes 2 s.
      wait /= timeScale;
    }
    soonest = std::min(soonest, wait);
  };
  for (const Entry& e : active_) {
    consider(e);
  }
  for (const Entry& e : pending_) {
    consider(e);
  }
  return soonest;
}

}  // namespace engine
