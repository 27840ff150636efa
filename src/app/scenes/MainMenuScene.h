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
  // The front end can quit (a desktop window); a browser page cannot close itself, so its menu
  // has no Exit and Back there does nothing.
  bool canQuit = true;
};

// Scene 0, the main menu: the edition's drawn title ("Title", the picture "title"), the Play
// button (loads the game in the background while the progress bar, shown only then, fills), the
// Exit button where the front end can quit, and the version label, over the edition's
// background, in the game's white button text. The buttons are named "Play" and "Exit" and lead
// to each other with the arrow keys; Play is selected when the menu opens. Runs
// MainMenuInstaller. False with one line in error when the scene cannot be made.
bool BuildMainMenuScene(engine::Scene& scene, const MainMenuSceneOptions& options,
                        std::string& error);

}  // namespace app
