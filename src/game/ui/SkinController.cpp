/*
 * Loads the containers of both editions and applies the chosen one to the scene. LoadSkins fills
 * the containers, and updateVisible then points currentSkin at one of them, so loading comes
 * first.
 */
#include "game/ui/SkinController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/ui/ObjectSkin.h"

namespace game {

bool SkinController::LoadSkins(const engine::Resources& resources, std::string& error) {
  SkinContainer original;
  SkinContainer reskin;
  if (!LoadSkinContainer(resources, SkinFileName(SKINS::LUMENTA), original, error) ||
      !LoadSkinContainer(resources, SkinFileName(SKINS::BRIMVALE), reskin, error)) {
    engine::Log::Error(error);
    return false;
  }
  // Reached only when both files were read, so a failure leaves both members alone. After a later
  // reload, fieldsY takes effect at the next updateVisible.
  skinOriginal = std::move(original);
  skinReskin = std::move(reskin);
  return true;
}

void SkinController::updateVisible() {
  for (ObjectSkin* objectSkin : skinedObjects) {
    if (objectSkin != nullptr) {
      objectSkin->gameObject().SetActive(objectSkin->skin == skin);
    }
  }
  switch (skin) {
    case SKINS::LUMENTA:
      currentSkin = &skinOriginal;
      break;
    case SKINS::BRIMVALE:
      currentSkin = &skinReskin;
      break;
  }
  if (fields != nullptr && currentSkin != nullptr) {
    fields->SetPosition({0.0f, currentSkin->fieldsY, 0.0f});
  }
}

}  // namespace game
