// The main menu as a player meets it: the edition's drawn title, white button text, a progress
// bar only while the game loads, and, where the front end cannot quit (a browser page), no Exit
// and a Back that does nothing.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessSessionFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MainMenu.h"

using namespace game;
using namespace app;

namespace {

// An object of the menu's canvas, shown or not ("Play/Label" for a path below it).
engine::GameObject* Find(app_test::HeadlessSession& s, const char* path) {
  engine::GameObject* canvas = s.session.app().scenes().active()->Find("Canvas");
  return canvas != nullptr ? canvas->FindChild(path) : nullptr;
}

TEST(MainMenuSceneTest, TheTitleIsTheEditionsPictureAndTheButtonsReadWhite) {
  for (const char* edition : {"lumenta", "brimvale"}) {
    SCOPED_TRACE(edition);
    app_test::HeadlessSession s(0, edition);
    ASSERT_TRUE(s.opened) << s.error.line;
    s.Frames(2);
    engine::GameObject* title = Find(s, "Title");
    ASSERT_NE(title, nullptr);
    const auto* image = title->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr) << "the title is plain text";
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, "title");
    EXPECT_EQ(title->GetComponent<engine::Text>(), nullptr);
    for (const char* button : {"Play/Label", "Exit/Label"}) {
      engine::GameObject* label = Find(s, button);
      ASSERT_NE(label, nullptr) << button;
      EXPECT_EQ(label->GetComponent<engine::Text>()->color, engine::Color::White()) << button;
    }
  }
}

TEST(MainMenuSceneTest, TheProgressBarShowsOnlyWhileTheGameLoads) {
  app_test::HeadlessSession s(0);
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"frames": 10}])")) << s.error.line;
  engine::GameObject* bar = Find(s, "ProgressBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->activeInHierarchy()) << "an empty bar at rest reads as a stuck load";
  ASSERT_TRUE(s.Run(R"([{"tap": "Play"}])")) << s.error.line;
  ASSERT_EQ(s.session.app().scenes().active()->buildIndex(), 0);
  EXPECT_TRUE(Find(s, "ProgressBar")->activeInHierarchy());
}

// A page cannot close itself: the browser's menu has no Exit, and Back there does nothing
// (before, Exit left a frozen menu and "The game has ended").
TEST(MainMenuSceneTest, AFrontEndThatCannotQuitHasNoExitAndIgnoresBack) {
  app_test::HeadlessSession s(0, "lumenta", "", false, /*canQuit=*/false);
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"frames": 2}])")) << s.error.line;
  EXPECT_EQ(Find(s, "Exit"), nullptr);
  ASSERT_TRUE(s.Run(R"([{"back": true}, {"frames": 5}, {"back": true}, {"frames": 5}])"))
      << s.error.line;
  EXPECT_FALSE(s.session.app().quitRequested());
  auto* menu = s.session.app().scenes().active()->FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  menu->Exit();
  EXPECT_FALSE(s.session.app().quitRequested());
  // Play still plays.
  ASSERT_TRUE(s.Run(R"([{"tap": "Play"}, {"frames": 3}])")) << s.error.line;
  EXPECT_EQ(s.session.app().scenes().active()->buildIndex(), 1);
}

// On the desktop Back in the menu quits, as Exit does.
TEST(MainMenuSceneTest, OnTheDesktopBackInTheMenuQuits) {
  app_test::HeadlessSession s(0);
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"frames": 2}, {"back": true}])")) << s.error.line;
  EXPECT_TRUE(s.session.app().quitRequested());
}

}  // namespace
