/*
 * Scales a sprite to the main camera's view, which is twice orthographicSize high and as wide as
 * the screen's proportions make it. Fit computes the scale and records the zoom and screen size it
 * used; the two resize events call it directly, while LateUpdate compares that record with the
 * current values.
 */
#include "game/ui/Background.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void Background::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
}

void Background::Awake() {
  spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
  assert(spriteRenderer && "Background needs a SpriteRenderer");
  resized_ = ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this, &Background::Fit);
  cameraResized_ = ScopedListener(*eventManager, GameEvent::CAMERA_RESIZE, this, &Background::Fit);
  Fit();
}

void Background::Fit() {
  engine::Vector3& scale = transform().localScale;
  scale = engine::Vector3::One();
  const engine::Camera* camera = engine::Camera::Main(scene());
  // The picture's own size, before any scale.
  const engine::Vector2 size =
      spriteRenderer->sprite ? spriteRenderer->sprite->worldSize() : engine::Vector2{};
  // Without a camera, a screen or a picture there is no view to fit; the sprite keeps scale 1.
  if (camera == nullptr || size.x <= 0.0f || size.y <= 0.0f) {
    return;
  }
  const float v = camera->orthographicSize;
  // Recorded only past the early return: a first Fit that found no camera or picture leaves zeros
  // here, so LateUpdate keeps trying until one succeeds.
  fittedSize_ = v;
  fittedWidth_ = screen_->width();
  fittedHeight_ = screen_->height();
  const float screenWidth = static_cast<float>(screen_->width());
  const float screenHeight = static_cast<float>(screen_->height());
  const float sy = 2.0f * v / size.y;
  // With orthographicSize 5, a 1080 x 1920 screen and a 10 x 10 sprite, the view is 5.625 x 10
  // units: sx is 0.5625 and sy is 1. FitType::width then takes 0.5625, FitType::height takes 1,
  // and stretch uses both.
  const float sx = 2.0f * v / screenHeight * screenWidth / size.x;
  switch (fitType) {
    case FitType::width:
      scale.x = scale.y = std::min(sx, sy);
      break;
    case FitType::height:
      scale.x = scale.y = std::max(sx, sy);
      break;
    case FitType::stretch:
      scale.x = sx;
      scale.y = sy;
      break;
  }
}

void Background::LateUpdate() {
  // The background hangs under the camera it fits, so a camera found once stays valid.
  if (camera_ == nullptr) {
    camera_ = engine::Camera::Main(scene());
  }
  const engine::Camera* camera = camera_;
  if (camera == nullptr) {
    return;
  }
  if (camera->orthographicSize != fittedSize_ || screen_->width() != fittedWidth_ ||
      screen_->height() != fittedHeight_) {
    Fit();
  }
}

}  // namespace game
