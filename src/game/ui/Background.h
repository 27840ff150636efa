#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Screen;
class SpriteRenderer;
}  // namespace engine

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
  EventManager* eventManager = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;

  void Fit();

 private:
  const engine::Screen* screen_ = nullptr;
  ScopedListener resized_{};
  ScopedListener cameraResized_{};
};
