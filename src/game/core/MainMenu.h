#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Container;
class Image;
class Input;
struct AsyncOperation;
}  // namespace engine

namespace game {

// The main menu: Play loads the game scene in the background while the progress bar fills; Exit
// and Back (Escape) quit.
class MainMenu : public engine::Component {
 public:
  engine::Image* progressBar = nullptr;  // set in the scene

  // Starts loading the game scene unless a load is already running.
  void Play();
  // Quits the application.
  void Exit();

  void Inject(engine::Container& c) override;
  void Update() override;

 private:
  std::shared_ptr<engine::AsyncOperation> load_;
  engine::Input* input_ = nullptr;  // injected, required: the menu answers Back
};

}  // namespace game
