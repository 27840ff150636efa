#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DialogFixture.h"
#include "HudFixture.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameConfig.h"
#include "game/scene/GameWorld.h"
#include "game/shops/MessageBoxCrystalShop.h"
#include "game/ui/MessageBoxOptions.h"

using namespace game;

namespace {

using ui_test::DialogScene;
using ui_test::HudFixture;

// A dialog put into a game scene that lacks one of the kinds it cannot work without is a scene
// composed wrong: the dialog's injection names the kind and the scene on one line and the process
// stops there, before anything runs on the half-made scene.
TEST(DialogCompositionDeathTest, ADialogInASceneWithoutARequiredKindStopsWithOneLine) {
  struct Case {
    const char* name;
    std::function<void()> compose;
    const char* line;
  };
  const Case cases[] = {
      {"a dialog in a scene without the selection cursor",
       [] {
         // The game's world always makes its cursor; here it is switched off before the scene
         // starts, so nothing can find it.
         engine::App app;
         GameConfig config;
         app.projectContainer().BindInstance<GameConfig>(config);
         app.resources().AddRoot(MERGEGAME_ASSET_DIR);
         app.scenes().Register(1, "game", [](engine::Scene& scene) {
           GameWorld world;
           std::string error;
           GameWorld::Build(scene, {}, world, error);
           scene.FindObjectOfType<Cursor>(true)->gameObject().SetActive(false);
           scene.AddRoot(DialogScene::DialogObject("MessageBoxLevelUp"));
         });
         app.scenes().LoadSceneNow(1);
       },
       "di: game::Cursor is required but scene \"game\" does not bind it"},
      {"the options in a scene without the tutorial",
       [] {
         DialogScene s;
         auto root = std::make_unique<engine::GameObject>("MessageBoxOptions");
         root->AddComponent<MessageBoxOptions>();
         s.f.scene->AddRoot(std::move(root));
       },
       "di: game::TutorialManager is required but scene \"game\" does not bind it"},
      {"the crystal shop in a scene without the shop goods",
       [] {
         DialogScene s;
         auto root = std::make_unique<engine::GameObject>("MessageBoxCrystalShop");
         root->AddComponent<MessageBoxCrystalShop>();
         s.f.scene->AddRoot(std::move(root));
       },
       "di: game::CommodityCatalog is required but scene \"game\" does not bind it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(c.compose(), c.line);
  }
}

}  // namespace
