#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Container;
class GameObject;
class Image;
class Input;
struct AsyncOperation;
}  // namespace engine

namespace game {

// The main menu: Play loads the game scene in the background while the progress bar fills; Exit
// and Back (Escape) quit, where the front end can quit at all: a browser page cannot close
// itself, so there the menu has no Exit and Back does nothing.
class MainMenu : public engine::Component {
 public:
  // Set in the scene.
  engine::Image* progressBar = nullptr;      // the bar's fill
  engine::GameObject* loadingBar = nullptr;  // the whole bar: shown only while the game loads
  bool canQuit = true;                       // false where the front end cannot quit

  // Starts loading the game scene unless a load is already running.
  void Play();
  // Quits the application, where it can (canQuit).
  void Exit();

  void Inject(engine::Container& c) override;
  void Update() override;

 private:
  std::shared_ptr<engine::AsyncOperation> load_;
  engine::Input* input_ = nullptr;  // injected, required: the menu answers Back
};

}  // namespace game
