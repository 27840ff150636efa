#pragma once

#include <string>

#include "game/core/GameConfig.h"
#include "game/core/SettingOverrides.h"

namespace engine {
class Container;
class Resources;
}  // namespace engine

namespace game {

// The edition's settings asset: one GameConfig, bound in the project container so that it
// outlives every scene.
class SettingsInstaller {
 public:
  GameConfig config;

  // Reads config/<edition>.json from the resources strictly, with the overrides of the command
  // line applied. False with one line in error when the file is missing or malformed, or an
  // override names no setting or has the wrong type.
  bool Load(const engine::Resources& resources, const std::string& edition, std::string& error,
            const std::vector<SettingOverride>& overrides = {});

  void InstallBindings(engine::Container& projectContainer);
};

}  // namespace game
