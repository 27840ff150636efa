#include "game/ui/JumpOutAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace game {

void JumpOutAnimation::Play(AnimationTarget target) {
  engine::Transform* t = target.transform();
  engine::TweenManager* tweens = t ? TweensOf(*t) : nullptr;
  if (tweens == nullptr) {
    return;
  }
  transform = t;
  startPosition = t->localPosition;
  t->localScale = {0.0f, 0.0f, 0.0f};
  tweens->Scale(*t, kEndScale, ascendTime + descendTime)
      .SetEase(engine::Ease::OutSine)
      .SetDelay(delay);
  // The landing point belongs to this run: a later Play overwrites startPosition for its own.
  const engine::Vector3 landing = startPosition;
  const float fall = descendTime;
  tweens->LocalMove(*t, highestPosition, ascendTime)
      .SetEase(engine::Ease::OutSine)
      .SetDelay(delay)
      .OnComplete([tweens, t, landing, fall] {
        // The rise is linked to the object, so this only runs while the object lives.
        tweens->LocalMove(*t, landing, fall).SetEase(engine::Ease::InOutSine);
      });
}

}  // namespace game
