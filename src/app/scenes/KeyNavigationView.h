#pragma once

#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class KeyLegend;
class KeyNavigation;
}  // namespace game

namespace app {

// Canvas units, as the HUD's (1080 x 1920, the shorter side matched).
struct KeyLegendLayout {
  static constexpr float kWidth = 860.0f;
  static constexpr float kLineHeight = 56.0f;
  static constexpr int kFont = 40;
  static constexpr float kPadding = 24.0f;
  // Stands on the footer in portrait, and on the bottom of the screen in landscape (the footer
  // is the right column there): the field's bottom edge, clear of the tutorial's hint at the top.
  static constexpr float kPortraitBottom = 330.0f + 24.0f;
  static constexpr float kLandscapeBottom = 24.0f;
  // Above the HUD (0), under every dialog (20).
  static constexpr int kSortOrder = 10;
};

struct KeyNavigationView {
  game::KeyNavigation* navigation = nullptr;
  game::KeyLegend* legend = nullptr;
};

// Adds the game's play by keys and controller to the game scene being built: the KeyNavigation
// with the field's key selection (FieldKeySelection) and the HUD's stops in Tab order (hudStops:
// objects with a Button; null entries are left out), and the key legend (KeyLegend, its own
// canvas, lines named KeyLegend1 ...). The cursor's frame (CursorVisibility) stays hidden while
// the field has the keys, where the field's own selection mark shows instead. Run it after the
// HUD, the dialogs and the shops are built.
KeyNavigationView BuildKeyNavigation(engine::Scene& scene,
                                     const std::vector<engine::GameObject*>& hudStops);

}  // namespace app
