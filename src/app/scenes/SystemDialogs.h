#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class GameManager;
}  // namespace game

namespace app {

// Adds the settings and system dialogs to the game scene being built, each through DialogView:
// options (MessageBoxOptions), the keys and controller buttons that play the game
// (MessageBoxControls, opened from the options' Controls), rating (MessageBoxRateMe) and exit
// (MessageBoxExit), and puts the OptionsButton into the HUD's footer row (footerRow), beside the
// chest button in portrait and on the left of the field in landscape, so it never covers the
// field. Exit's confirmation goes to the game manager's GoToMainMenu. Run it after the installer
// and the HUD, with the art registered. Returns the OptionsButton (null without a footer row).
engine::GameObject* BuildSystemDialogs(engine::Scene& scene, game::GameManager* gameManager,
                                       engine::GameObject* footerRow);

// The lines that name the keys, in the order the key legend and the Controls dialog show them:
// localisation terms.
inline constexpr const char* kKeyLegendTerms[] = {"keys_move", "keys_confirm", "keys_back",
                                                  "keys_destroy", "keys_switch"};

}  // namespace app
