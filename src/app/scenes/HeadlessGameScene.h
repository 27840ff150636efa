#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/SoundFX.h"
#include "game/ui/ProgramAnimation.h"
#include "game/ui/SKINS.h"

namespace engine {
class Camera;
class Grid;
class Scene;
}  // namespace engine

namespace game {
class ElementDataManager;
class FieldDrawer;
class FXManager;
class GameManager;
class MaxAdProvider;
class Pool;
class ResourceManager;
class SkinController;
}  // namespace game

namespace app {

// The shared assets the element template refers to: its animations and sound effects. One
// component per scene owns them, so they live exactly as long as the elements that play them.
class ElementAssets : public engine::Component {
 public:
  game::ProgramAnimation* wobble = nullptr;
  game::ProgramAnimation* scaleUp = nullptr;
  game::ProgramAnimation* scaleDown = nullptr;
  game::ProgramAnimation* fall = nullptr;
  game::ProgramAnimation* jump = nullptr;
  game::SoundFX* moveSound = nullptr;
  game::SoundFX* mergeSound = nullptr;
  game::SoundFX* chestDrop = nullptr;
  game::SoundFX* chestOpen = nullptr;
  game::SoundFX* destroyElement = nullptr;

  // Makes the assets with the game's values.
  ElementAssets();
  ~ElementAssets() override;

 private:
  std::vector<std::unique_ptr<game::ProgramAnimation>> animations_{};
  std::vector<std::unique_ptr<game::SoundFX>> sounds_{};
};

struct HeadlessGameSceneOptions {
  game::SKINS skin = game::SKINS::LUMENTA;
  int pooledElements = 9;      // element objects made under the pool up front
  int pooledMergeEffects = 2;  // merge effects made under their pool up front
};

// The game scene without a window: the objects, components and scene references of the game's
// field (its drawing through BuildFieldView), its element template and pool and its pay-cell
// template, then DefaultInstaller. Tests
// and the headless driver use it; the full game scene builds on it.
//
// The scene is built, not started: register Build as the scene's builder, or call it on a fresh
// scene and start that. GameConfig must be bound in the project container (SettingsInstaller)
// and the app's resources must reach the assets (the skins are read from them).
//
// The field comes from loading when the game manager starts (a fresh 3 x 3 field when nothing is
// stored).
struct HeadlessGameScene {
  // Clip names of the element sounds, as the front end synthesises them.
  static constexpr const char* kMoveClip = "move";
  static constexpr const char* kMergeClip = "merge";
  static constexpr const char* kChestDropClip = "chest_drop";
  static constexpr const char* kChestOpenClip = "chest_open";
  static constexpr const char* kDestroyClip = "destroy";
  // Icons of the two crystal currencies.
  static constexpr const char* kInanimateIcon = "icon_crystal_blue";
  static constexpr const char* kLifeIcon = "icon_crystal_violet";

  game::GameManager* gameManager = nullptr;
  game::Pool* elementsPool = nullptr;
  engine::Grid* fieldGrid = nullptr;
  game::FieldDrawer* fieldDrawer = nullptr;
  engine::Camera* camera = nullptr;
  game::SkinController* skinController = nullptr;
  game::ElementDataManager* elementDataManager = nullptr;
  game::ResourceManager* resourceManager = nullptr;
  game::FXManager* fxManager = nullptr;
  ElementAssets* assets = nullptr;
  game::MaxAdProvider* adProvider = nullptr;

  // Builds the scene's objects into scene and runs the installer. False, with one line in error,
  // when the skins cannot be read or the configuration is not bound.
  static bool Build(engine::Scene& scene, const HeadlessGameSceneOptions& options,
                    HeadlessGameScene& out, std::string& error);
};

}  // namespace app
