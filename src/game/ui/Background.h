#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Camera;
class Screen;
class SpriteRenderer;
}  // namespace engine

namespace game {

// How a background sprite meets the camera's view: `width` shows the whole sprite (the smaller
// of the two scales), `height` covers the view (the larger), `stretch` fills it exactly, each
// axis on its own.
enum class FitType : int32_t { width = 0, height = 1, stretch = 2 };

// A sprite scaled to the main camera's view when it is created, on every SCREEN_RESIZED and on
// every CAMERA_RESIZE (while the camera's zoom glides). It sits under the camera, so it follows
// the camera's position by itself.
class Background : public engine::Component {
 public:
  FitType fitType = FitType::height;
  engine::SpriteRenderer* spriteRenderer = nullptr;  // its own, taken when created
  EventManager* eventManager = nullptr;              // injected, required

  void Inject(engine::Container& c) override;
  void Awake() override;

  void Fit();
  // A camera that jumps to its framing (the first draw of the field) raises no resize event, so
  // the background also refits when the view it last fitted has changed.
  void LateUpdate() override;

 private:
  const engine::Screen* screen_ = nullptr;  // injected, required: every front end binds one
  const engine::Camera* camera_ = nullptr;
  float fittedSize_ = 0.0f;
  int fittedWidth_ = 0;
  int fittedHeight_ = 0;
  ScopedListener resized_{};
  ScopedListener cameraResized_{};
};

}  // namespace game
