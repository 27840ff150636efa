#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Screen.h"

namespace game {

class EventManager;

// Watches the screen's size and orientation every frame and raises SCREEN_RESIZED 0.1 seconds
// (game time) after each frame in which either changed. The stored values start at 0, so the
// first frame counts as a change and everyone hears one SCREEN_RESIZED just after the scene
// starts.
class ScreenResizeDetector : public engine::Component {
 public:
  static constexpr float kDelay = 0.1f;

  float prevScreenWidth = 0.0f;
  float prevScreenHeight = 0.0f;
  engine::ScreenOrientation prevOrientation = engine::ScreenOrientation::Unknown;
  EventManager* eventManager = nullptr;  // injected, required

  void Inject(engine::Container& c) override;
  void Update() override;

  void SendResizeEvent();

 private:
  const engine::Screen* screen_ = nullptr;  // injected, required: every front end binds one
  // The scheduled events die with the detector.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
