#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/EventManager.h"

namespace engine {
class RectTransform;
class Screen;
}  // namespace engine

namespace game {

// Gives a UI object one scale in portrait and another in landscape, when it starts and on every
// SCREEN_RESIZED.
class UIScaler : public engine::Component {
 public:
  engine::Vector3 vecticalScale = engine::Vector3::One();    // portrait
  engine::Vector3 horizontalScale = engine::Vector3::One();  // landscape
  engine::RectTransform* rectTransform = nullptr;            // its own, taken when it starts
  EventManager* eventManager = nullptr;                      // injected, required

  void Inject(engine::Container& c) override;
  void Start() override;

  void Apply();

 private:
  const engine::Screen* screen_ = nullptr;  // injected, required: every front end binds one
  ScopedListener resized_{};
};

}  // namespace game
