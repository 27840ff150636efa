#pragma once

namespace engine {
class Scene;
}

namespace app {

// Adds the dialogs this module owns to the game scene being built, each through DialogView:
// the one-message dialog (SimpleMessageBox) and the reward dialogs (level-up, offline earnings,
// time warp, bonus crate, new element). Run it after the installer, with the art registered.
void BuildGameDialogs(engine::Scene& scene);

}  // namespace app
