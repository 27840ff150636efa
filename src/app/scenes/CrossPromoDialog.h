#pragma once

namespace engine {
class Scene;
}

namespace app {

// Adds the cross-promotion dialog (MessageBoxExitGameChina) to the game scene being built,
// through DialogView: the promotion chest's picture, an invitation, the button that opens the
// sister game's store page (MessageBoxExitGameChina/CrossPromoOpen) and a close button that
// fades in (MessageBoxExitGameChina/Close). Run after the installer, with the art registered.
void BuildCrossPromoDialog(engine::Scene& scene);

}  // namespace app
