#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ui/SKINS.h"
#include "game/ui/SkinContainer.h"

namespace engine {
class Resources;
class Transform;
}  // namespace engine

namespace game {

class ObjectSkin;

// Tells every other component which edition the scene belongs to and hands out that edition's
// art. Found in the scene by the composition; the scene builder sets the fields and runs
// updateVisible before the scene starts, so currentSkin is valid from the first frame.
class SkinController : public engine::Component {
 public:
  // Names of the two editions' settings assets; nothing reads them while the game runs.
  static constexpr const char* GA_BRIMVALE = "SettingsBrimvale";
  static constexpr const char* GA_LUMENTA = "Settings";

  // Objects that exist in one edition only (null entries are skipped).
  std::vector<ObjectSkin*> skinedObjects{};
  SkinContainer skinOriginal{};  // the art of LUMENTA
  SkinContainer skinReskin{};    // the art of BRIMVALE
  // The container of the edition in use; null until updateVisible has run.
  const SkinContainer* currentSkin = nullptr;
  SKINS skin = SKINS::LUMENTA;
  engine::Transform* fields = nullptr;  // parent of the field's drawing; may be null

  // Reads both editions' skin files into skinOriginal and skinReskin. False, with one line in
  // error, when either is missing or malformed (the app then refuses to start).
  bool LoadSkins(const engine::Resources& resources, std::string& error);

  // Applies skin: shows exactly that edition's objects, selects currentSkin and places fields at
  // (0, currentSkin->fieldsY, 0) in world space.
  void updateVisible();
};

}  // namespace game
