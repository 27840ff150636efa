#pragma once

namespace engine {
class Container;
}

namespace game {

// Composition of the main-menu scene.
class MainMenuInstaller {
 public:
  static void InstallBindings(engine::Container& container);
};

}  // namespace game
