#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

// The hidden cheat mode's pieces of the game screen: the CheatManager object and three invisible
// buttons, CheatAction1 to CheatAction3 with the codes "1" to "3", laid into free spots of the
// HUD's header row (header), plus the give-coins control, which takes itself away when it starts.
// Run after BuildHudView; the scene is not started.
void BuildCheatButtons(engine::Scene& scene, engine::GameObject& header);

}  // namespace app
