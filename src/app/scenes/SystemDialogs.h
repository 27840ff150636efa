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
// options (MessageBoxOptions), rating (MessageBoxRateMe) and exit (MessageBoxExit), and puts the
// OptionsButton into the HUD's footer row (footerRow), beside the chest button in portrait and
// on the left of the field in landscape, so it never covers the field. Exit's confirmation goes
// to the game manager's GoToMainMenu. Run it after the installer and the HUD, with the art
// registered.
void BuildSystemDialogs(engine::Scene& scene, game::GameManager* gameManager,
                        engine::GameObject* footerRow);

}  // namespace app
