/*
 * Drives the main menu through a real App and Scene: Play must start one load of the scene with
 * build index 1 and show its progress in the bar, while Exit and the back button must request a
 * quit. Loads are counted by the builder registered for that scene. A small separate test covers
 * Disabler.
 */
#include "game/core/MainMenu.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "game/core/Disabler.h"

using namespace game;

namespace {

// The menu lives in a scene of its own that the scene manager does not own, so it survives the
// loads it starts and can be asked again.
struct MainMenuFixture : ::testing::Test {
  engine::Input input;  // outlives the scene, whose menu holds it
  engine::App app;
  engine::Scene menuScene{app, 0, "menu"};
  MainMenu* menu = nullptr;
  engine::Image* bar = nullptr;
  int builds = 0;

  void SetUp() override {
    app.scenes().Register(1, "game", [this](engine::Scene&) { ++builds; });
    menuScene.container().BindInstance<engine::Input>(input);
    engine::GameObject& o = menuScene.CreateObject("MainMenu");
    menu = &o.AddComponent<MainMenu>();
    bar = &o.CreateChild("ProgressBar").AddComponent<engine::Image>();
    bar->SetFillAmount(0.0f);
    menu->progressBar = bar;
    menuScene.Start();
  }

  // The app steps first, so the menu's update sees the load as that step left it. The menu scene's
  // starts and update are then run by hand, because the scene manager does not own it.
  void Frame() {
    app.Step(1.0f / 60);
    menuScene.RunStarts();
    menuScene.Update();
  }
};

TEST_F(MainMenuFixture, PlayLoadsTheGameSceneOnceWhileTheBarFills) {
  menu->Play();
  menu->Play();  // still loading: no second load
  Frame();
  EXPECT_EQ(builds, 1);
  EXPECT_GT(bar->fillAmount(), 0.0f);
  EXPECT_LT(bar->fillAmount(), 1.0f);
  menu->Play();
  Frame();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_EQ(app.scenes().active()->buildIndex(), 1);
  EXPECT_EQ(builds, 1);
}

TEST_F(MainMenuFixture, PlayAfterAFinishedLoadStartsANewOne) {
  menu->Play();
  Frame();
  Frame();
  // Two frames finish a load, so this call is no longer ignored as a repeat and builds reaches 2.
  menu->Play();
  Frame();
  Frame();
  EXPECT_EQ(builds, 2);
}

TEST_F(MainMenuFixture, ExitQuitsTheApplication) {
  menu->Exit();
  EXPECT_TRUE(app.quitRequested());
}

TEST(DisablerTest, DisableSwitchesItsOwnObjectOff) {
  engine::App app;
  engine::Scene scene(app, 0, "s");
  engine::GameObject& o = scene.CreateObject("panel");
  auto& d = o.AddComponent<Disabler>();
  scene.Start();
  d.Disable();
  EXPECT_FALSE(o.activeSelf());
}

TEST(MainMenuBackTest, BackLeavesTheApplication) {
  engine::Input input;
  engine::Screen screen(540, 960);
  engine::App app;
  engine::Scene menuScene{app, 0, "menu"};
  menuScene.container().BindInstance<engine::Input>(input);
  menuScene.CreateObject("MainMenu").AddComponent<MainMenu>();
  menuScene.Start();
  menuScene.RunStarts();
  menuScene.Update();
  // Without a press the updated menu requests nothing, so the quit below comes from the back
  // press.
  EXPECT_FALSE(app.quitRequested());

  input.PressBack();
  input.Dispatch(menuScene, nullptr, screen);
  menuScene.Update();
  EXPECT_TRUE(app.quitRequested());
}

}  // namespace
