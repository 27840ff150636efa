#pragma once

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class RectTransform;
}

namespace game {

class SkinController;

// Makes a panel as wide as its parent, but no wider than maxWidth (UI units), keeping its
// height; when it starts and on every SCREEN_RESIZED. In the second edition the panel's own x
// scale is divided out, so it keeps that width on screen.
class StretchWithMaxWidth : public engine::Component {
 public:
  float maxWidth = 0.0f;
  engine::RectTransform* rectTransform = nullptr;        // its own, taken when it starts
  engine::RectTransform* parentRectTransform = nullptr;  // its parent's, taken when it starts
  EventManager* eventManager = nullptr;
  SkinController* skinController = nullptr;

  void Inject(engine::Container& c) override;
  void Start() override;

  void Apply();

 private:
  ScopedListener resized_{};
};

}  // namespace game
