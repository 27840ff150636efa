/*
 * Builds a looping two-part tween sequence that takes an image to another colour and back. Play
 * does nothing when the target has no image or no tween manager.
 */
#include "game/ui/ColorBlinkAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

namespace game {

void ColorBlinkAnimation::Play(AnimationTarget target) {
  engine::Image* img = target.image();
  engine::TweenManager* tweens = img ? TweensOf(img->transform()) : nullptr;
  if (tweens == nullptr) {
    return;
  }
  image = img;
  startColor = img->color;
  sequence.Kill();

  const engine::GameObject& owner = img->gameObject();
  auto get = [img] { return img->color; };
  auto set = [img](engine::Color c) { img->color = c; };
  engine::TweenHandle there = tweens->ColorTo(get, set, endColor, duration).SetLink(owner);
  engine::TweenHandle back = tweens->ColorTo(get, set, startColor, duration).SetLink(owner);
  // Zero loops would be no blink at all; the asset means at least one.
  const int count = loops == 0 ? 1 : loops;
  sequence = tweens->Sequence();
  // One loop is the pair there and back: with duration 0.2 and loops 3, each blink takes 0.4
  // seconds and the whole 1.2.
  sequence.Append(there).Append(back).SetLoops(count, engine::LoopType::Restart);
  sequence.SetLink(owner).SetTarget(img);
}

}  // namespace game
