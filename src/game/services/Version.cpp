/*
 * Builds the version text from the application info and the build-number resource, and writes it
 * once at start into the text component beside it. The building step is static, so it needs no
 * scene object.
 */
#include "game/services/Version.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/services/ApplicationInfo.h"
#include "engine/services/Resources.h"
#include "engine/ui/Text.h"

namespace game {

void Version::Start() {
  if (auto* label = gameObject().GetComponent<engine::Text>()) {
    label->SetText(Label(app().info(), app().resources()));
  }
}

std::string Version::Label(const engine::ApplicationInfo& info,
                           const engine::Resources& resources) {
  std::string label = info.version;
  label += '.';
  label += engine::ApplicationInfo::BuildNumber(resources);
  if (info.isDevelopmentBuild) {
    label += 'd';
  }
  return label;
}

}  // namespace game
