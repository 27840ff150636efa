#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

class App;

// Progress of an asynchronous scene load, shared between the manager and whoever asked.
struct AsyncOperation {
  float progress = 0.0f;  // 0 when asked, 0.9 once built, 1 once the scene is active
  bool isDone = false;
};

// Scenes by build index (0 the main menu, 1 the game). A builder makes the scene's objects and
// runs its installer; the manager then starts the scene. Loads happen between frames: the old
// scene is torn down before the new one starts, never while components are being updated.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(App& app) : app_(&app) {}
  ~SceneManager();

  void Register(int buildIndex, std::string name, Builder builder);
  bool IsRegistered(int buildIndex) const { return builders_.count(buildIndex) != 0; }

  // Replaces the active scene at the start of the next frame.
  void LoadScene(int buildIndex);
  // Builds the scene on the next frame and activates it on the frame after, reporting progress.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Replaces the active scene now. Only for start-up and tests, outside a frame.
  void LoadSceneNow(int buildIndex);

  Scene* active() const { return active_.get(); }
  bool loading() const { return pendingIndex_ >= 0; }

  // Called by the app at the start of every frame.
  void Update();
  // Tears the active scene down (quit).
  void UnloadAll();

 private:
  std::unique_ptr<Scene> Build(int buildIndex);
  void Activate(std::unique_ptr<Scene> scene);

  App* app_ = nullptr;
  std::map<int, std::pair<std::string, Builder>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> building_;
  int pendingIndex_ = -1;
  bool pendingAsync_ = false;
  std::shared_ptr<AsyncOperation> operation_;
};

}  // namespace engine
