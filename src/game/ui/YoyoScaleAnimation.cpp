#include "game/ui/YoyoScaleAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace game {

void YoyoScaleAnimation::Play(AnimationTarget target) {
  engine::Transform* t = target.transform();
  engine::TweenManager* tweens = t ? TweensOf(*t) : nullptr;
  if (tweens == nullptr) {
    return;
  }
  transform = t;
  engine::TweenHandle run = tweens->Scale(*t, scale, duration);
  if (loop) {
    // An endless pulse steps at its own pace, not every frame, so an idle screen stays cheap.
    run.SetLoops(-1, engine::LoopType::Yoyo).SetRate(kEndlessRate);
  }
}

}  // namespace game
