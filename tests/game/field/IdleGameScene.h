#pragma once

#include <memory>

#include <string>
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/economy/Resource.h"
#include "game/economy/ResourceManager.h"
#include "game/field/CameraLerp.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FXManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/scene/GameWorld.h"
#include "game/ui/SkinController.h"

using namespace game;

namespace field_test {

// The game's own composition (GameWorld), so every piece finds the kinds it requires; the game
// manager, the drawer, the effects, the skins, the catalogue and the camera are switched off and
// never start, so only the field, the balances and what a test calls run. The field is empty until
// a test builds it; nothing is injected until the test starts the scene.
class IdleGameScene {
 public:
  explicit IdleGameScene(float profitPeriod) {
    config.profitPeriod = profitPeriod;
    app.projectContainer().BindInstance<GameConfig>(config);
    app.resources().AddRoot(MERGEGAME_ASSET_DIR);
    GameWorldOptions options;
    options.adverts = false;
    GameWorld world;
    std::string error;
    const bool built = GameWorld::Build(scene, options, world, error);
    (void)built;
    // The pieces that would start the game or draw it stay switched off: only the field, the
    // balances and what a test calls run.
    const engine::Component* pieces[] = {world.gameManager,        world.fieldDrawer,
                                         world.fxManager,          world.skinController,
                                         world.elementDataManager, world.fieldView.cameraLerp};
    for (const engine::Component* piece : pieces) {
      piece->gameObject().SetActive(false);
    }
    resources = world.resourceManager;
    // As the scene manager does before the scene starts: the eager kinds (the sound's objects
    // among them) exist before any component is injected.
    scene.container().ResolveEager();
    bus = &scene.container().Get<EventManager>();
    field = &scene.container().Get<FieldData>();
  }

  // An element standing on (x, y).
  Element& Put(int32_t x, int32_t y, ElementType type, int32_t index, BoxType box = BoxType::NONE) {
    Cell* cell = field->GetCell(x, y);
    auto& e = scene.CreateObject("element").AddComponent<Element>();
    e.id = {type, index};
    e.box = box;
    e.startCell = cell;
    cell->element = &e;
    return e;
  }

  engine::App app;
  GameConfig config;
  engine::Scene scene{app, 1, "elements"};
  EventManager* bus = nullptr;
  FieldData* field = nullptr;
  ResourceManager* resources = nullptr;
};

}  // namespace field_test
