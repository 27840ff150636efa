#pragma once

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Canvas;
class Screen;
}  // namespace engine

namespace game {

// Picks how the HUD canvas on its object matches the screen. Landscape matches the height. A
// portrait screen as tall as the reference or taller matches the width, so the header's row is
// never narrower than designed. A squatter portrait screen (a tablet, a near-square window)
// matches halfway between width and height on the log scale: the canvas grows taller than the
// width alone would make it, so the header and footer take a smaller share of the height and the
// field between them more, while the canvas stays at least the reference width.
//
// Applies itself when it wakes and on every SCREEN_RESIZED, before the fitters under the canvas,
// which wake and listen after it.
class HudCanvasMatch : public engine::Component {
 public:
  static constexpr float kSquatPortraitMatch = 0.5f;

  engine::Canvas* canvas = nullptr;      // on its own object, taken when created
  EventManager* eventManager = nullptr;  // injected, required

  void Inject(engine::Container& c) override;
  void Awake() override;

  void Apply();

  // The match for a screen of that size against that reference (0 = width, 1 = height).
  static float MatchFor(float width, float height, float referenceWidth, float referenceHeight);

 private:
  const engine::Screen* screen_ = nullptr;  // injected, required: every front end binds one
  ScopedListener resized_{};
};

}  // namespace game
