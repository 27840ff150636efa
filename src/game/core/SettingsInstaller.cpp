/*
 * Loads an edition's settings as text, applies the overrides to a copy of that text and parses it
 * into config, which InstallBindings then binds.
 */
#include "game/core/SettingsInstaller.h"

#include "engine/di/Container.h"
#include "engine/services/Resources.h"

namespace game {

bool SettingsInstaller::Load(const engine::Resources& resources, const std::string& edition,
                             std::string& error, const std::vector<SettingOverride>& overrides) {
  const std::string name = "config/" + edition + ".json";
  const auto text = resources.LoadText(name);
  if (!text) {
    error = "config: cannot read " + name;
    return false;
  }
  std::string settings = *text;
  // Applied before parsing, so an overridden value goes through the same ParseGameConfig as one
  // from the file.
  if (!ApplySettingOverrides(settings, overrides, error)) {
    return false;
  }
  return ParseGameConfig(settings, name, config, error);
}

void SettingsInstaller::InstallBindings(engine::Container& projectContainer) {
  projectContainer.BindInstance<GameConfig>(config);
}

}  // namespace game
