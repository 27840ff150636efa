#pragma once

#include <string>

#include "game/ui/SKINS.h"

namespace engine {
class Scene;
}
namespace platform {
class GameArt;
class LocalAdNetwork;
}  // namespace platform

namespace app {

struct GameSceneOptions {
  game::SKINS skin = game::SKINS::LUMENTA;
  // The edition's pictures, registered for the scene's sprites; null leaves every picture a
  // plain placeholder (logic does not need them).
  platform::GameArt* art = nullptr;
  // The local advert network whose cards and banner the scene draws; null: none are drawn.
  platform::LocalAdNetwork* adNetwork = nullptr;
  std::string edition = "lumenta";  // named on the adverts
};

// Scene 1, the game: the field, its drawing and its managers (GameWorld), the edition's
// pictures for every sprite and tile of the scene, the HUD (HudView), and a first 3 x 3 field
// when start-up finds none. False with one line in error when the skins cannot be read.
bool BuildGameScene(engine::Scene& scene, const GameSceneOptions& options, std::string& error);

}  // namespace app
