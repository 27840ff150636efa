/*
 * Lets callers configure, control and combine tweens without holding the records themselves. Each
 * call looks the record up again by index and generation, then writes a setting into it or passes
 * a kill or restart to the manager's player. Sequence building turns times into timeline items and
 * makes the sequence the parent of each placed tween. A child's delay, loops and duration are read
 * once, at placement, so they must be final by then.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

bool HandleBase::IsActive() const {
  return Get() != nullptr;
}

bool HandleBase::IsPlaying() const {
  const Tween* t = Get();
  return t && !t->paused;
}

float HandleBase::Duration() const {
  const Tween* t = Get();
  return t ? static_cast<float>(t->duration) : 0.0f;
}

int HandleBase::CompletedLoops() const {
  const Tween* t = Get();
  return t ? t->completedLoops : 0;
}

void HandleBase::Kill(bool complete) const {
  if (Tween* t = Get()) {
    manager_->player_.Kill(*t, complete);
  }
}

void HandleBase::Complete() const {
  Kill(true);
}

// Records are reused after a tween dies, so the generation goes along with the index. Fetch the
// pointer anew in each operation rather than keeping it.
Tween* HandleBase::Get() const {
  return manager_ ? manager_->Find(index_, generation_) : nullptr;
}

void HandleBase::SetEaseImpl(Ease ease) const {
  if (Tween* t = Get()) {
    t->ease = ease;
  }
}

// Once the tween is in a sequence, its item's span already contains the old delay, and a change
// here would not reach the timeline.
void HandleBase::SetDelayImpl(float seconds) const {
  if (Tween* t = Get()) {
    assert(t->parent == kNoTween && "tween: set a child's delay before appending it");
    t->delay = std::max(0.0f, seconds);
  }
}

void HandleBase::SetLoopsImpl(int count, LoopType type) const {
  if (Tween* t = Get()) {
    assert(t->parent == kNoTween && "tween: set a child's loops before appending it");
    // Any negative count becomes -1 and 0 becomes 1, so -5 means without end and 0 plays once.
    t->loops = count < 0 ? -1 : std::max(1, count);
    t->loopType = type;
  }
}

void HandleBase::SetRateImpl(float stepsPerSecond) const {
  if (Tween* t = Get()) {
    t->rate = stepsPerSecond > 0.0f ? stepsPerSecond : 0.0f;
  }
}

void HandleBase::SetRelativeImpl(bool relative) const {
  if (Tween* t = Get()) {
    t->relative = relative;
  }
}

void HandleBase::SetRealTimeImpl(bool realTime) const {
  if (Tween* t = Get()) {
    t->realTime = realTime;
  }
}

void HandleBase::SetLinkImpl(std::weak_ptr<void> lifetime) const {
  if (Tween* t = Get()) {
    t->link = std::move(lifetime);
    // A default weak_ptr also counts as expired, so this flag is what tells an unlinked tween from
    // one whose object is gone.
    t->linked = true;
  }
}

void HandleBase::SetLinkImpl(const GameObject& object) const {
  SetLinkImpl(object.lifetime());
}

void HandleBase::SetTargetImpl(const void* target) const {
  if (Tween* t = Get()) {
    t->target = target;
  }
}

void HandleBase::SetFromImpl(const TweenValue& value, int arity) const {
  Tween* t = Get();
  if (!t) {
    return;
  }
  assert((t->kind == TweenKind::Value || t->kind == TweenKind::Punch) &&
         "tween: only value tweens and punches have a start value");
  assert(Arity(t->accessor) == arity && "tween: start value of another type than the tween's");
  // Repeats the type check for builds without asserts. The link is tested before Write because the
  // accessor may point into the destroyed object.
  if (Arity(t->accessor) != arity || t->LinkExpired()) {
    return;
  }
  t->from = value;
  t->hasFrom = true;
  Write(t->accessor, value, t->axes);
}

void HandleBase::SetCallbackImpl(std::function<void()> Tween::*slot,
                                 std::function<void()> fn) const {
  if (Tween* t = Get()) {
    t->*slot = std::move(fn);
  }
}

void HandleBase::PauseImpl() const {
  if (Tween* t = Get()) {
    t->paused = true;
  }
}

void HandleBase::PlayImpl() const {
  if (Tween* t = Get()) {
    t->paused = false;
  }
}

void HandleBase::RestartImpl() const {
  if (Tween* t = Get()) {
    manager_->player_.Restart(*t);
  }
}

SequenceHandle& SequenceHandle::Append(const HandleBase& tween) {
  if (Tween* seq = Get()) {
    // Taken before Place, which lengthens the timeline. Appending 2 s to a 1 s sequence starts the
    // tween at 1 and ends at 3, and a following Join also starts at 1.
    seq->lastAppendStart = seq->duration;
    Place(tween, seq->duration);
  }
  return *this;
}

SequenceHandle& SequenceHandle::Join(const HandleBase& tween) {
  if (Tween* seq = Get()) {
    Place(tween, seq->lastAppendStart);
  }
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float seconds, const HandleBase& tween) {
  // lastAppendStart is left alone, so a later Join still lines up with the last appended item.
  Place(tween, std::max(0.0f, seconds));
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (Tween* seq = Get()) {
    // The gap counts as the last item: after a 1 s interval on a 2 s timeline, Join starts at 2
    // and Append at 3.
    seq->lastAppendStart = seq->duration;
    seq->duration += std::max(0.0f, seconds);
  }
  return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
  Tween* seq = Get();
  if (!seq) {
    return *this;
  }
  assert(!seq->started && seq->elapsed == 0.0 && "tween: build a sequence before it plays");
  const double gap = std::max(0.0f, seconds);
  // Shifting all starts by the same gap keeps the items sorted.
  for (SequenceItem& item : seq->items) {
    item.start += gap;
  }
  seq->duration += gap;
  seq->lastAppendStart += gap;
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
  if (Tween* seq = Get()) {
    seq->lastAppendStart = seq->duration;
    // A callback has no span, so the timeline keeps its length and the next Append starts at this
    // same time, after the callback in item order.
    PlaceCallback(std::move(fn), seq->duration);
  }
  return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float seconds, std::function<void()> fn) {
  PlaceCallback(std::move(fn), std::max(0.0f, seconds));
  return *this;
}

namespace {

// Keeps the timeline ordered by start; items that start together keep the order they came in.
void InsertItem(Tween& seq, SequenceItem item) {
  auto at =
      std::upper_bound(seq.items.begin(), seq.items.end(), item.start,
                       [](double start, const SequenceItem& other) { return start < other.start; });
  // The length only grows: an item from 1 to 2.5 leaves a 3 s timeline at 3 s.
  seq.duration = std::max(seq.duration, item.start + item.span);
  seq.items.insert(at, std::move(item));
}

}  // namespace

void SequenceHandle::Place(const HandleBase& tween, double start) {
  Tween* seq = Get();
  Tween* child = tween.Get();
  assert(seq && child && tween.manager_ == manager_ &&
         "tween: append a live tween of this manager");
  if (!seq || !child || tween.manager_ != manager_ || tween.index_ == index_) {
    return;
  }
  assert(seq->kind == TweenKind::Sequence);
  assert(!seq->started && seq->elapsed == 0.0 && "tween: build a sequence before it plays");
  assert(child->parent == kNoTween && "tween: a tween can be in one sequence only");
  assert(!child->started && child->elapsed == 0.0 && "tween: append a tween before it plays");
  assert(child->loops > 0 && "tween: a tween without end cannot be placed in a sequence");
  // An endless child has loops -1, which would make its span negative; a second parent would put
  // one record in two timelines.
  if (child->parent != kNoTween || child->loops <= 0) {
    return;
  }
  // From here on the manager no longer treats the child as a top-level tween and does not step it
  // by itself.
  child->parent = index_;
  SequenceItem item;
  item.child = tween.index_;
  item.start = start;
  // A delay of 0.5 with three loops of 2 s spans 6.5 s. For a nested sequence the duration is its
  // timeline so far, so finish building it first.
  item.span = child->delay + child->duration * child->loops;
  InsertItem(*seq, std::move(item));
}

void SequenceHandle::PlaceCallback(std::function<void()> fn, double start) {
  Tween* seq = Get();
  if (!seq) {
    return;
  }
  assert(!seq->started && seq->elapsed == 0.0 && "tween: build a sequence before it plays");
  // The child stays kNoTween, which marks the item as a callback. Placed past the end, it extends
  // the timeline to its own start.
  SequenceItem item;
  item.start = start;
  item.callback = std::move(fn);
  InsertItem(*seq, std::move(item));
}

}  // namespace engine
