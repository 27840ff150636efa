/*
 * Hides a button's image, counts game time and fades the image in once the wait is over. Init must
 * run before each showing, since it resets the count and the flag that lets UpdateTimer start the
 * fade just once.
 */
#include "game/ui/CloseButtonActivator.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

namespace game {

void CloseButtonActivator::Awake() {
  image_ = gameObject().GetComponent<engine::Image>();
  if (image_ != nullptr) {
    startColor = image_->color;
  }
}

void CloseButtonActivator::Init() {
  lastTime = 0.0f;
  isVisible = false;
  if (image_ == nullptr) {
    return;
  }
  // A fade still running from the last opening would bring the button back too early.
  app().tweens().KillTweensOf(image_);
  engine::Color hidden = startColor;
  hidden.a = 0.0f;
  image_->color = hidden;
}

void CloseButtonActivator::UpdateTimer() {
  lastTime += app().time().deltaTime;
  if (lastTime < WAIT || isVisible) {
    return;
  }
  isVisible = true;
  if (image_ == nullptr) {
    return;
  }
  engine::Color shown = startColor;
  shown.a = 1.0f;
  engine::Image* image = image_;
  // The image as target is what lets Init find and kill this fade; the link ties the tween to the
  // button's object.
  app()
      .tweens()
      .ColorTo([image] { return image->color; }, [image](engine::Color c) { image->color = c; },
               shown, kFadeTime)
      .SetTarget(image_)
      .SetLink(gameObject());
}

}  // namespace game
