#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Container;
class GameObject;
class Image;
class RectTransform;
class Screen;
class Text;
}  // namespace engine

namespace game {

class FieldData;
class FieldDrawer;

// Where the hint goes, in screen pixels (lower-left origin): a rectangle of one of the shapes,
// tried in their order (the widest first: one line, then narrower and taller ones), inside the
// screen, at least `margin` away from every cell of the field and clear of everything in
// `keepClear`. Of the places a shape fits, the one whose centre is nearest the field's centre:
// the hint reads beside the lesson it is about. When no shape fits anywhere, the place of the
// first shape that covers the least of the field, then of what it should keep clear.
struct HintPlacement {
  engine::Rect screen{};
  engine::Rect field{};
  std::span<const engine::Rect> keepClear{};
  std::span<const engine::Vector2> shapes{};
  float margin = 0.0f;
  // The candidate centres lie on a grid of this many pixels.
  float step = 8.0f;
};
engine::Rect PlaceHint(const HintPlacement& placement);

// Keeps the tutorial's hint (and, while it shows, the picture of the element to merge at its
// left) off the field: in portrait the hint lands in the band the field leaves (over the water
// below the last row, say), in landscape beside the field, wrapped on two or three lines when
// one does not fit there; never over a cell, nor over the HUD (the chest button step 1 points
// at among it). The field moves (the camera glides, the field grows, the screen turns), so the
// hint is placed again in every late update in which what it depends on has changed.
//
// Sits on the hint's own object, which hangs from the lower-left corner of its canvas; the
// shapes are canvas units.
class TutorialHintLayout : public engine::Component {
 public:
  // Kept free between the hint and the field, the screen's edge and the HUD: canvas units.
  static constexpr float kMargin = 16.0f;

  // Set in the scene.
  engine::RectTransform* hint = nullptr;
  engine::RectTransform* picture = nullptr;  // placed at the hint's left while active; optional
  float pictureGap = 10.0f;                  // canvas units between the picture and the hint
  std::vector<engine::Vector2> shapes{};     // the hint's sizes to try, canvas units
  // Everything drawn under this object (a HUD canvas) is kept clear; optional.
  const engine::GameObject* keepClearRoot = nullptr;

  // Injected, required: the game scene binds them all.
  FieldData* fieldData = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  const engine::Screen* screen = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
  void LateUpdate() override;

  // Places the hint now (while it is active); false when there is no field or camera to place
  // it by.
  bool Place();
  // The field's cells on the screen, pixels; false without a field or a camera.
  bool FieldOnScreen(engine::Rect& out) const;

 private:
  void CollectKeepClear(std::vector<engine::Rect>& out) const;

  engine::Camera* camera_ = nullptr;
  // What the last placement was worked out from, so an unchanged frame costs nothing.
  struct Inputs {
    engine::Rect screen{};
    engine::Rect field{};
    float scale = 0.0f;
    bool picture = false;
    std::vector<engine::Rect> keepClear{};
    bool operator==(const Inputs&) const = default;
  };
  Inputs last_{};
  Inputs now_{};
  // Storage reused from frame to frame, so a steady frame allocates nothing.
  std::vector<engine::Vector2> pixelShapes_{};
  mutable std::vector<engine::Image*> images_{};
  mutable std::vector<engine::Text*> texts_{};
};

}  // namespace game
