#pragma once

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace game {
class TutorialManager;
}  // namespace game

namespace app {

// Layout numbers of the tutorial canvas, in canvas units of the HUD's reference (1080 x 1920,
// the shorter side matched).
struct TutorialLayout {
  // Above the HUD (0), below every dialog (DialogLayout::kSortOrder and up): a dialog on screen
  // covers the lesson. Step 5 lifts it over the crystal shop it points into.
  static constexpr int kCanvasSortOrder = 10;
  static constexpr float kHandWidth = 176.0f;
  static constexpr float kHandHeight = 220.0f;
  static constexpr float kCircleSize = 220.0f;
  // The hint's shapes, tried in this order where the field leaves room (TutorialHintLayout):
  // one line, then two and three lines for the narrow bands beside a landscape field.
  static constexpr engine::Vector2 kHintOneLine{1000.0f, 120.0f};
  static constexpr engine::Vector2 kHintTwoLines{700.0f, 190.0f};
  static constexpr engine::Vector2 kHintThreeLines{480.0f, 250.0f};
  static constexpr float kElementImageSize = 100.0f;
};

// Adds the tutorial to a scene being built: its canvas with the TutorialManager, the hand with
// its circle, the hint line and the picture of the element to merge, and the pointer targets on
// the chest button and (when there is one) the crystal shop button. The hidden buttons are the
// HUD's buttons other than those two, so build the tutorial after everything that adds buttons
// to the HUD. The scene is not started. Returns the manager.
game::TutorialManager* BuildTutorialView(engine::Scene& scene);

}  // namespace app
