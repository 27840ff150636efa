#pragma once

#include <string>

#include "game/ui/SKINS.h"

namespace engine {
class Scene;
}
namespace platform {
class GameArt;
}

namespace app {

struct MainMenuSceneOptions {
  game::SKINS skin = game::SKINS::LUMENTA;
  platform::GameArt* art = nullptr;  // pictures of the menu; none draws plain rectangles
};

// Scene 0, the main menu: the edition's title, the Play button (loads the game in the background
// while the progress bar fills), the Exit button and the version label, over the edition's
// background. The buttons are named "Play" and "Exit" and lead to each other with the arrow keys;
// Play is selected when the menu opens. Runs MainMenuInstaller. False with one line in error when
// the scene cannot be made.
bool BuildMainMenuScene(engine::Scene& scene, const MainMenuSceneOptions& options,
                        std::string& error);

}  // namespace app
