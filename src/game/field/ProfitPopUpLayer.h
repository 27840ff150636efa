#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Canvas;
class Container;
class Screen;
class Text;
}  // namespace engine

namespace game {

// The screen-space layer the profit pop-ups write their amounts on. Renderers draw text only on
// canvases, so each pop-up keeps its icon in the world and has a label here that it moves, while
// it shows, to the screen point its world position maps to through the camera. Sits on a root
// canvas drawn under the HUD, so the header and footer cover a pop-up that rises under them.
//
// The layer owns the labels (they are its children and go with it); a pop-up checks lifetime()
// before it touches its label again.
class FieldDrawer;

// Its letters follow the field's zoom, so that an amount stays smaller than its element, but
// never shrink below the game's smallest readable text (readable_text): on a large field on a
// small phone the amount grows past that share of the element instead.
class ProfitPopUpLayer : public engine::Component {
 public:
  // Set in the scene.
  engine::Camera* camera = nullptr;
  // Optional: the field a pop-up keeps inside; without it a pop-up is placed where it rises.
  const FieldDrawer* fieldDrawer = nullptr;

  void Inject(engine::Container& c) override;
  // Takes the canvas on its own object.
  void Awake() override;

  // The shadow's offset, a share of the letters' height, down and to the right.
  static constexpr float kShadowOffset = 0.08f;
  // The shadow's opacity, a share of the label's.
  static constexpr float kShadowAlpha = 0.75f;

  // A new label on the layer, hidden until shown. It has a dark shadow under it, so that light
  // digits read on light elements.
  engine::Text& MakeLabel();
  // Gives a label of this layer its text and colour, and its shadow the same text, and shows
  // them.
  static void Show(engine::Text& label, const std::string& text, engine::Color color);
  // Takes a label that shows nothing (faded out) off the layer until it is shown again: the
  // layer's canvas lays out, and the renderers list, only the labels on screen, however many
  // elements the field has.
  static void Hide(engine::Text& label);
  // Puts a left-aligned label with its left end at `left` (world) and makes it `height` world
  // units high, `width` wide, as the camera shows them now. False, leaving it as it was, without
  // a camera, a screen or a canvas.
  bool Place(engine::Text& label, engine::Vector3 left, float width, float height) const;

  // The height in world units letters of `height` are drawn at now: `height`, or the smallest
  // readable text at the camera's zoom when that is larger. `height` without a camera or screen.
  float DrawnTextHeight(float height) const;
  // The world rectangle of the field's cells (with their shore and water); false without one.
  bool FieldBounds(engine::Rect& out) const;

  // Expires with the layer.
  std::weak_ptr<const int> lifetime() const { return lifetime_; }

 private:
  const engine::Screen* screen_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

}  // namespace game
