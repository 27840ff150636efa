#pragma once

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Canvas;
class RectTransform;
class Screen;
}  // namespace engine

namespace game {

// Stands the HUD footer on the bottom of the safe area, at once, on every SCREEN_RESIZED. Also
// keeps a footer stretched across the screen clear of side cut-outs.
class FooterFitter : public engine::Component {
 public:
  engine::RectTransform* rectTransform = nullptr;  // its own
  engine::Canvas* m_mainCanvas = nullptr;          // the canvas it belongs to
  EventManager* eventManager = nullptr;            // injected, required

  void Inject(engine::Container& c) override;
  // Takes its rectangle and canvas, listens for SCREEN_RESIZED and fits.
  void Awake() override;

  // Stops whatever slides the footer and puts it on the bottom of the safe area.
  void Fit();

 private:
  const engine::Screen* screen_ = nullptr;  // injected, required: every front end binds one
  ScopedListener resized_{};
};

}  // namespace game
