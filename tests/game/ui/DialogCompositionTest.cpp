#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DialogFixture.h"
#include "HudFixture.h"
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
         HudFixture f;
         f.scene->AddRoot(DialogScene::DialogObject("MessageBoxLevelUp"));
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
