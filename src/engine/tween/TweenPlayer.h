#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"

namespace engine {

// Plays tween records: time, delay, start values, loops, sequences and callbacks.
//
// Callbacks may start, kill, complete or restart any tween, this one included. Records are never
// released while a callback runs (the manager releases dead ones after its update), and a
// complete or restart asked for a tween that is being advanced waits until its step returns.
class TweenPlayer {
 public:
  explicit TweenPlayer(TweenPool& pool) : pool_(&pool) {}

  // Advances a tween by dt seconds of its time.
  void Step(Tween& t, double dt);
  // Kills a live tween: with complete, it first jumps to its end value and completes (OnComplete,
  // then OnKill); without, only OnKill runs. A tween whose link expired dies silently.
  void Kill(Tween& t, bool complete);
  // Back to the start value and the start of the delay, playing.
  void Restart(Tween& t);
  // Marks the tween dead; notify runs OnKill.
  void Die(Tween& t, bool notify);
  // True while a callback runs; the manager must not release records then.
  bool InCallback() const { return callbackDepth_ > 0; }

 private:
  void Advance(Tween& t, double dt);
  void Begin(Tween& t);
  void Apply(Tween& t, int loop, double fraction);
  void ApplyFinal(Tween& t);
  void Finish(Tween& t);
  void CompleteNow(Tween& t);
  void WrapLoop(Tween& t);
  void ForwardPass(Tween& seq, double position);
  void BackwardPass(Tween& seq, double position);
  void Seek(Tween& child, double local, bool finished);
  void Rewind(Tween& seq);
  void ResetCallbacks(Tween& seq);
  void MarkDead(Tween& t);
  void Fire(Tween& t, std::function<void()> Tween::*slot);
  void Call(const std::function<void()>& fn);

  TweenPool* pool_ = nullptr;
  int callbackDepth_ = 0;
};

}  // namespace engine
