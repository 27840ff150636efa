/*
 * Picks the step rate of idle field motion from how many screen pixels one world unit covers.
 */
#include "game/field/FieldMotionRate.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace game {

float FieldMotionRate::For(const engine::Scene& scene) {
  const engine::Camera* camera = engine::Camera::Main(scene);
  if (camera == nullptr || camera->screen() == nullptr) {
    return kLarge;
  }
  const engine::Rect view = camera->ViewRect();
  // The negated test catches NaN as well as zero.
  if (!(view.height > 0.0f)) {
    return kLarge;
  }
  // 1080 pixels over 30 units give 36, so kSmall; over 27 units they give 40, so kLarge.
  const float pixelsPerUnit = static_cast<float>(camera->screen()->height()) / view.height;
  return pixelsPerUnit < kSmallPixelsPerUnit ? kSmall : kLarge;
}

}  // namespace game
