#include "engine/tween/TweenPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Time is summed in double from float frame deltas; this much short of an end still counts as
// reaching it, so that sixty steps of 1/60 s finish a one-second tween.
constexpr double kEpsilon = 1e-6;

bool Interrupted(const Tween& t) {
  return t.dead || t.completeRequested || t.restartRequested;
}

bool Reversed(const Tween& t, int loop) {
  return t.loopType == LoopType::Yoyo && loop % 2 == 1;
}

int FinalLoop(const Tween& t) {
  return t.loops > 0 ? t.loops - 1 : t.completedLoops;
}

}  // namespace

void TweenPlayer::Step(Tween& t, double dt) {
  t.busy = true;
  Advance(t, dt);
  t.busy = false;
  if (t.dead) {
    return;
  }
  if (t.restartRequested) {
    t.restartRequested = false;
    Restart(t);
  }
  if (t.completeRequested) {
    t.completeRequested = false;
    CompleteNow(t);
  }
}

void TweenPlayer::Kill(Tween& t, bool complete) {
  if (!t.Alive()) {
    return;
  }
  if (!complete) {
    Die(t, true);
  } else if (t.LinkExpired()) {
    Die(t, false);
  } else if (t.busy) {
    t.completeRequested = true;
  } else {
    CompleteNow(t);
  }
}

void TweenPlayer::Restart(Tween& t) {
  if (!t.Alive()) {
    return;
  }
  if (t.LinkExpired()) {
    Die(t, false);
    return;
  }
  if (t.busy) {
    t.restartRequested = true;
    return;
  }
  if (t.started) {
    if (t.kind == TweenKind::Sequence) {
      Rewind(t);
    } else {
      Apply(t, 0, 0.0);
    }
  }
  t.elapsed = 0.0;
  t.completedLoops = 0;
  t.finished = false;
  t.paused = false;
}

void TweenPlayer::Die(Tween& t, bool notify) {
  if (t.dead) {
    return;
  }
  MarkDead(t);
  if (notify) {
    Fire(t, &Tween::onKill);
  }
}

void TweenPlayer::Advance(Tween& t, double dt) {
  t.elapsed += dt;
  if (t.elapsed < t.delay - kEpsilon) {
    return;
  }
  if (!t.started) {
    Begin(t);
  }
  if (t.duration <= kEpsilon) {
    // Zero-length loops all end at once; an endless one counts as a single loop.
    ApplyFinal(t);
    const int loops = std::max(t.loops, 1);
    for (t.completedLoops = 0; t.completedLoops < loops && !Interrupted(t);) {
      ++t.completedLoops;
      Fire(t, &Tween::onStepComplete);
    }
    if (!Interrupted(t)) {
      Finish(t);
    }
    return;
  }
  const double position = std::max(0.0, t.elapsed - t.delay);
  for (;;) {
    const double loopStart = t.completedLoops * t.duration;
    if (position < loopStart + t.duration - kEpsilon) {
      Apply(t, t.completedLoops, std::max(0.0, position - loopStart) / t.duration);
      if (!Interrupted(t)) {
        Fire(t, &Tween::onUpdate);
      }
      return;
    }
    // The loop ended inside this step; what is left of the step carries into the next loop.
    Apply(t, t.completedLoops, 1.0);
    if (Interrupted(t)) {
      return;
    }
    ++t.completedLoops;
    const bool last = t.loops >= 0 && t.completedLoops >= t.loops;
    if (last) {
      Fire(t, &Tween::onUpdate);
    }
    if (!Interrupted(t)) {
      Fire(t, &Tween::onStepComplete);
    }
    if (Interrupted(t)) {
      return;
    }
    if (last) {
      Finish(t);
      return;
    }
    WrapLoop(t);
    if (Interrupted(t)) {
      return;
    }
  }
}

void TweenPlayer::Begin(Tween& t) {
  t.started = true;
  if (t.kind != TweenKind::Value && t.kind != TweenKind::Punch) {
    return;
  }
  if (!t.hasFrom) {
    t.from = Read(t.accessor);
  }
  if (t.kind == TweenKind::Punch) {
    t.end = t.from;
    return;
  }
  for (size_t i = 0; i < t.end.size(); ++i) {
    t.end[i] = t.relative ? t.from[i] + t.to[i] : t.to[i];
  }
}

void TweenPlayer::Apply(Tween& t, int loop, double fraction) {
  const double f = Reversed(t, loop) ? 1.0 - fraction : fraction;
  const float eased = Evaluate(t.ease, static_cast<float>(f));
  switch (t.kind) {
    case TweenKind::Value: {
      TweenValue v{};
      for (size_t i = 0; i < v.size(); ++i) {
        v[i] = std::lerp(t.from[i], t.end[i], static_cast<double>(eased));
      }
      Write(t.accessor, v, t.axes);
      return;
    }
    case TweenKind::Punch: {
      const double offset = PunchOffset(eased, t.vibrato, t.elasticity);
      TweenValue v{};
      for (size_t i = 0; i < v.size(); ++i) {
        v[i] = t.from[i] + t.to[i] * offset;
      }
      Write(t.accessor, v, t.axes);
      return;
    }
    case TweenKind::Sequence: {
      // Overshooting eases cannot take the timeline outside itself.
      const double position = std::clamp(static_cast<double>(eased), 0.0, 1.0) * t.duration;
      if (Reversed(t, loop)) {
        BackwardPass(t, position);
      } else {
        ForwardPass(t, position);
      }
      return;
    }
    case TweenKind::Call:
      return;
  }
}

void TweenPlayer::ApplyFinal(Tween& t) {
  Apply(t, FinalLoop(t), 1.0);
}

void TweenPlayer::Finish(Tween& t) {
  if (t.parent != kNoTween) {
    // A child finishes once per loop of its sequence; the sequence owns its life.
    t.finished = true;
    Fire(t, &Tween::onComplete);
    return;
  }
  MarkDead(t);
  Fire(t, &Tween::onComplete);
  Fire(t, &Tween::onKill);
}

void TweenPlayer::CompleteNow(Tween& t) {
  if (!t.started) {
    Begin(t);
  }
  t.busy = true;
  ApplyFinal(t);
  t.busy = false;
  t.completeRequested = false;
  t.restartRequested = false;
  if (t.dead) {
    return;
  }
  MarkDead(t);
  Fire(t, &Tween::onComplete);
  Fire(t, &Tween::onKill);
}

void TweenPlayer::WrapLoop(Tween& t) {
  if (t.kind != TweenKind::Sequence || Reversed(t, t.completedLoops)) {
    return;
  }
  if (t.loopType == LoopType::Restart) {
    Rewind(t);
  } else {
    ResetCallbacks(t);
  }
}

void TweenPlayer::ForwardPass(Tween& seq, double position) {
  // Items are ordered by start, so a later item never runs before an earlier one and a tween
  // that starts where another ends takes that one's end value as its start value.
  for (size_t i = 0; i < seq.items.size(); ++i) {
    SequenceItem& item = seq.items[i];
    if (position < item.start - kEpsilon) {
      return;
    }
    if (item.child == kNoTween) {
      if (!item.fired) {
        item.fired = true;
        Call(item.callback);
      }
    } else {
      Tween& child = (*pool_)[item.child];
      if (!child.Alive() || child.finished) {
        continue;
      }
      if (child.LinkExpired()) {
        Die(child, false);
        continue;
      }
      const double local = std::min(position - item.start, item.span);
      Step(child, std::max(0.0, local - child.elapsed));
    }
    if (Interrupted(seq)) {
      return;
    }
  }
}

void TweenPlayer::BackwardPass(Tween& seq, double position) {
  // Only children whose local time changes are written, latest first, so where two children
  // drive the same value the earlier one has the last word, as when playing forwards.
  for (size_t i = seq.items.size(); i-- > 0;) {
    const SequenceItem& item = seq.items[i];
    if (item.child == kNoTween) {
      continue;
    }
    Tween& child = (*pool_)[item.child];
    if (!child.Alive() || !child.started) {
      continue;
    }
    if (child.LinkExpired()) {
      Die(child, false);
      continue;
    }
    const double relative = position - item.start;
    const double local = std::clamp(relative, 0.0, item.span);
    const bool finished = item.span <= kEpsilon ? relative >= 0.0 : local >= item.span - kEpsilon;
    if (local != child.elapsed || finished != child.finished) {
      Seek(child, local, finished);
    }
  }
}

void TweenPlayer::Seek(Tween& child, double local, bool finished) {
  child.elapsed = local;
  child.finished = finished;
  int loop = 0;
  double fraction = 0.0;
  const double position = local - child.delay;
  if (finished) {
    loop = FinalLoop(child);
    fraction = 1.0;
    child.completedLoops = std::max(child.loops, 1);
  } else if (position > 0.0 && child.duration > kEpsilon) {
    loop = static_cast<int>(std::floor(position / child.duration));
    if (child.loops > 0) {
      loop = std::min(loop, child.loops - 1);
    }
    fraction = std::clamp((position - loop * child.duration) / child.duration, 0.0, 1.0);
    child.completedLoops = loop;
  } else {
    child.completedLoops = 0;
  }
  if (child.kind != TweenKind::Sequence) {
    Apply(child, loop, fraction);
    return;
  }
  const double f = Reversed(child, loop) ? 1.0 - fraction : fraction;
  BackwardPass(child, std::clamp(static_cast<double>(Evaluate(child.ease, static_cast<float>(f))),
                                 0.0, 1.0) *
                          child.duration);
}

void TweenPlayer::Rewind(Tween& seq) {
  // Latest first, so each value ends on the start value of the earliest child that drives it.
  for (size_t i = seq.items.size(); i-- > 0;) {
    SequenceItem& item = seq.items[i];
    item.fired = false;
    if (item.child == kNoTween) {
      continue;
    }
    Tween& child = (*pool_)[item.child];
    if (!child.Alive()) {
      continue;
    }
    if (child.LinkExpired()) {
      Die(child, false);
      continue;
    }
    if (child.started) {
      if (child.kind == TweenKind::Sequence) {
        Rewind(child);
      } else {
        Apply(child, 0, 0.0);
      }
    }
    child.elapsed = 0.0;
    child.completedLoops = 0;
    child.finished = false;
  }
}

void TweenPlayer::ResetCallbacks(Tween& seq) {
  for (SequenceItem& item : seq.items) {
    item.fired = false;
    if (item.child != kNoTween && (*pool_)[item.child].kind == TweenKind::Sequence) {
      ResetCallbacks((*pool_)[item.child]);
    }
  }
}

void TweenPlayer::MarkDead(Tween& t) {
  // Children die with their sequence, so their handles report it at once.
  t.dead = true;
  for (const SequenceItem& item : t.items) {
    if (item.child != kNoTween) {
      MarkDead((*pool_)[item.child]);
    }
  }
}

void TweenPlayer::Fire(Tween& t, std::function<void()> Tween::*slot) {
  if (!(t.*slot)) {
    return;
  }
  // The callback runs from a local so that it may replace itself on its tween.
  std::function<void()> fn = std::move(t.*slot);
  t.*slot = nullptr;
  const uint32_t generation = t.generation;
  Call(fn);
  if (t.generation == generation && t.inUse && !(t.*slot)) {
    t.*slot = std::move(fn);
  }
}

void TweenPlayer::Call(const std::function<void()>& fn) {
  if (!fn) {
    return;
  }
  ++callbackDepth_;
  fn();
  --callbackDepth_;
}

}  // namespace engine
