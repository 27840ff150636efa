#pragma once

namespace engine {
class Container;
}

// Composition of the main-menu scene.
class MainMenuInstaller {
 public:
  static void InstallBindings(engine::Container& container);
};
