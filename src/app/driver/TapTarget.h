#pragma once

#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

// The object a scripted tap names, as the driver's `tap` step reads it:
//   - "Name": the one active object of that name in the scene;
//   - "Ancestor/Name": the object Name anywhere under an object named Ancestor (deeper chains,
//     "A/B/C", read the same way: C anywhere under B anywhere under A), so a dialog's control is
//     named by its dialog and its operation, "MessageBoxLevelUp/ShowAd".
// An object shows when it is active and no canvas above it is off (a closed dialog). Null with the
// reason when nothing of that name exists, when every match is hidden, or when more than one
// shows.
engine::GameObject* FindTapTarget(const engine::Scene& scene, const std::string& target,
                                  std::string& reason);

}  // namespace app
