#pragma once

namespace engine {
class Container;
}

namespace game {

// Composition of the game scene: one instance of every manager, shop and service, bound in the
// order the scene relies on. Eager kinds exist as soon as the scene's composition starts.
class DefaultInstaller {
 public:
  static void InstallBindings(engine::Container& container);
};

}  // namespace game
