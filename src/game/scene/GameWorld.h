#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/scene/FieldView.h"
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

// The shared assets the element template refers to: its animations and sound effects. One
// component per scene owns them, so they live exactly as long as the elements that play them.
class ElementAssets : public engine::Component {
 public:
  ProgramAnimation* wobble = nullptr;
  ProgramAnimation* scaleUp = nullptr;
  ProgramAnimation* scaleDown = nullptr;
  ProgramAnimation* fall = nullptr;
  ProgramAnimation* jump = nullptr;
  SoundFX* moveSound = nullptr;
  SoundFX* mergeSound = nullptr;
  SoundFX* chestDrop = nullptr;
  SoundFX* chestOpen = nullptr;
  SoundFX* destroyElement = nullptr;

  // Makes the assets with the game's values.
  ElementAssets();
  ~ElementAssets() override;

 private:
  std::vector<std::unique_ptr<ProgramAnimation>> animations_{};
  std::vector<std::unique_ptr<SoundFX>> sounds_{};
};

struct GameWorldOptions {
  SKINS skin = SKINS::LUMENTA;
  int pooledElements = 9;      // element objects made under the pool up front
  int pooledMergeEffects = 2;  // merge effects made under their pool up front
  // Adverts are an optional service: without them nothing shows a banner, a video or an
  // interstitial, and everything that offers one carries on as when none is loaded.
  bool adverts = true;
};

// The game scene's world, composed in this one place: the objects, components and scene
// references of the game's field (its drawing through BuildFieldView), its element template and
// pool, its pay-cell template and effects, then DefaultInstaller's bindings. Everything that runs
// the game builds on it: the window's and the browser's game scene (which add the HUD and the
// dialogs), the headless driver, the tests' fixtures and the benchmarks. It draws through
// whatever renderer the app has; without one it simply runs.
//
// The scene is built, not started: register Build as the scene's builder, or call it on a fresh
// scene and start that. GameConfig must be bound in the project container (SettingsInstaller)
// and the app's resources must reach the assets (the skins are read from them).
//
// The field comes from loading when the game manager starts (a fresh 3 x 3 field when nothing is
// stored).
struct GameWorld {
  // Clip names of the element sounds, as the front end synthesises them.
  static constexpr const char* kMoveClip = "move";
  static constexpr const char* kMergeClip = "merge";
  static constexpr const char* kChestDropClip = "chest_drop";
  static constexpr const char* kChestOpenClip = "chest_open";
  static constexpr const char* kDestroyClip = "destroy";
  // Icons of the two crystal currencies.
  static constexpr const char* kInanimateIcon = "icon_crystal_blue";
  static constexpr const char* kLifeIcon = "icon_crystal_violet";

  GameManager* gameManager = nullptr;
  Pool* elementsPool = nullptr;
  engine::Grid* fieldGrid = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  engine::Camera* camera = nullptr;
  SkinController* skinController = nullptr;
  ElementDataManager* elementDataManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  FXManager* fxManager = nullptr;
  ElementAssets* assets = nullptr;
  MaxAdProvider* adProvider = nullptr;  // null without adverts
  FieldView fieldView;                  // every piece of the field's drawing

  // Builds the scene's objects into scene and runs the installer. False, with one line in error,
  // when the skins cannot be read or the configuration is not bound.
  static bool Build(engine::Scene& scene, const GameWorldOptions& options, GameWorld& out,
                    std::string& error);
};

}  // namespace game
