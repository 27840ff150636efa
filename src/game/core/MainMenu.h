#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Image;
struct AsyncOperation;
}  // namespace engine

// The main menu: Play loads the game scene in the background while the progress bar fills; Exit
// quits.
class MainMenu : public engine::Component {
 public:
  engine::Image* progressBar = nullptr;  // set in the scene

  // Starts loading the game scene unless a load is already running.
  void Play();
  // Quits the application.
  void Exit();

  void Update() override;

 private:
  std::shared_ptr<engine::AsyncOperation> load_;
};
