#pragma once

namespace engine {
class Scene;
}

namespace game {
class GameManager;
}  // namespace game

namespace app {

// Adds the field dialogs to the game scene being built, each through DialogView: the buy-cell
// dialog (MessageBoxBuyTile) and the destroy dialog (MessageBoxDestroyElement). The game
// manager's pay-cell template is extended so that every pay cell it places opens this scene's
// buy-cell dialog. Run it after the installer, with the art registered.
void BuildFieldDialogs(engine::Scene& scene, game::GameManager* gameManager);

}  // namespace app
