#include <gtest/gtest.h>

#include <functional>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/core/DefaultInstaller.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/MainMenu.h"
#include "game/economy/ResourceManager.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldDrawer.h"

using namespace game;

namespace {

// What a class cannot work without is decided per scene, and a scene composed without it is a
// programming error: the component's injection names the kind and the scene on one line and the
// process stops there, where the missing kind used to leave its work skipped without a word.
TEST(RequiredKindsDeathTest, AComponentInASceneWithoutAKindItRequiresStopsWithOneLine) {
  struct Case {
    const char* name;
    int buildIndex;
    std::function<void(engine::Scene&)> compose;
    const char* line;
  };
  const Case cases[] = {
      {"the catalogue in a game scene without skins", 1,
       [](engine::Scene& s) {
         s.container().BindFromScene<GameManager>();
         s.container().BindMade<EventManager>();
         s.CreateObject("Catalogue").AddComponent<ElementDataManager>();
       },
       "di: game::SkinController is required but scene \"scene\" does not bind it"},
      {"the balances in a main menu without the store", 0,
       [](engine::Scene& s) {
         s.container().BindMade<EventManager>();
         s.CreateObject("Resources").AddComponent<ResourceManager>();
       },
       "di: game::SaveLoad is required but scene \"scene\" does not bind it"},
      {"the field's drawer in a game scene without skins", 1,
       [](engine::Scene& s) {
         s.CreateObject("FieldDrawer").AddComponent<FieldDrawer>();
         DefaultInstaller::InstallBindings(s.container());
       },
       "di: game::SkinController is required but scene \"scene\" does not bind it"},
      {"the menu without the player's input", 0,
       [](engine::Scene& s) { s.CreateObject("MainMenu").AddComponent<MainMenu>(); },
       "di: engine::Input is required but scene \"scene\" does not bind it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(
        {
          engine::App app;
          GameConfig config;
          app.projectContainer().BindInstance<GameConfig>(config);
          engine::Scene scene(app, c.buildIndex, "scene");
          scene.container().SetParent(&app.projectContainer());
          c.compose(scene);
          scene.Start();
        },
        c.line);
  }
}

}  // namespace
