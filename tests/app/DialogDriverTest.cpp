#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HeadlessSessionFixture.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/economy/BoostManager.h"
#include "game/field/FieldData.h"
#include "game/ui/MessageBox.h"
#include "game/ui/SimpleMessageBox.h"

using namespace game;
using namespace app;

namespace {

using app_test::HeadlessSession;
using Json = nlohmann::ordered_json;

engine::Scene& Active(HeadlessSession& s) {
  return *s.session.app().scenes().active();
}

Json LastDump(HeadlessSession& s) {
  const std::vector<std::string> dumps = s.Dumps();
  return dumps.empty() ? Json() : Json::parse(dumps.back());
}

// Searches inactive objects as well, so a closed dialog can be found too. The reference is valid
// only as long as its scene.
SimpleMessageBox& Simple(HeadlessSession& s) {
  return *Active(s).FindObjectOfType<SimpleMessageBox>(/*includeInactive=*/true);
}

class DialogDriverTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test's body, so the tests can rely on an open
  // session whose scene has run its first frames. Each test gets a new fixture and with it a new
  // session.
  void SetUp() override {
    ASSERT_TRUE(s.opened) << s.error.line;
    ASSERT_TRUE(s.Run(R"([{"frames": 2}])")) << s.error.line;
  }
  HeadlessSession s{1};
};

TEST_F(DialogDriverTest, DumpListsOpenDialogsAndOnlyTheirLabelsUnderTheirNames) {
  ASSERT_TRUE(s.Run(R"([{"dump": "closed"}])"));
  Json dump = LastDump(s);
  EXPECT_EQ(dump["dialogs"], Json::array());
  // rfind with position 0 asks whether the key starts with the name: "SimpleMessageBox/Message"
  // gives 0, any other start gives npos.
  for (const auto& [key, value] : dump["labels"].items()) {
    EXPECT_EQ(key.rfind("SimpleMessageBox", 0), std::string::npos) << key;
  }

  Simple(s).Show("Hello");
  // One frame passes before the dump, so it describes the dialog after the scene has updated.
  ASSERT_TRUE(s.Run(R"([{"frames": 1}, {"dump": "open"}])"));
  dump = LastDump(s);
  EXPECT_EQ(dump["dialogs"], Json::array({"SimpleMessageBox"}));
  EXPECT_EQ(dump["labels"]["SimpleMessageBox/Message"], "Hello");
  EXPECT_EQ(dump["labels"]["SimpleMessageBox/CloseLabel"], "OK");
  // The HUD's labels stay listed under their own names.
  EXPECT_TRUE(dump["labels"].contains("ChestButton"));

  // Half a second lets the dialog finish closing before the dump lists what is open.
  ASSERT_TRUE(s.Run(R"([{"tap": "SimpleMessageBox/Close"}, {"wait": 0.5}, {"dump": "after"}])"))
      << s.error.line;
  EXPECT_EQ(LastDump(s)["dialogs"], Json::array());
}

TEST_F(DialogDriverTest, TapNamesAControlByItsDialogAndRefusesWhatIsNotOnScreen) {
  struct Case {
    const char* target;
    const char* fragment;  // empty: the tap goes through
    bool open;
  };
  // The order counts, because the rows share one session. The first needs the dialog still closed;
  // the later ones open it, and it stays open until the last two taps close it, each after a fresh
  // opening.
  const Case cases[] = {
      {"SimpleMessageBox/Close", "is hidden (its canvas \"SimpleMessageBox\" is off)", false},
      {"SimpleMessageBox/Nothing", "no object \"SimpleMessageBox/Nothing\"", true},
      {"Nobody/Close", "no object \"Nobody/Close\"", true},
      {"SimpleMessageBox//Close", "is not a name nor Ancestor/Name", true},
      // The backdrop swallows presses meant for the game behind the dialog.
      {"ChestButton", "\"ChestButton\" is covered by \"Backdrop\"", true},
      {"SimpleMessageBox/Window/Close", "", true},
      {"SimpleMessageBox/Close", "", true},
  };
  for (const Case& c : cases) {
    if (c.open) {
      Simple(s).NoMoreSpaceMessage();
    }
    // For "ChestButton" this makes [{"frames": 20}, {"tap": "ChestButton"}]. The targets go in
    // unescaped, so they must not contain a quote or a backslash.
    const bool done = s.Run(std::string(R"([{"frames": 20}, {"tap": ")") + c.target + "\"}]");
    if (*c.fragment == '\0') {
      EXPECT_TRUE(done) << c.target << ": " << s.error.line;
      ASSERT_TRUE(s.Run(R"([{"wait": 0.5}])"));
      EXPECT_FALSE(Simple(s).messageBox->isVisible()) << c.target;
    } else {
      EXPECT_FALSE(done) << c.target;
      EXPECT_NE(s.error.line.find(c.fragment), std::string::npos) << s.error.line;
    }
  }
}

TEST_F(DialogDriverTest, TheWaitScreenCoversTheGameWhileALongOperationRuns) {
  auto& bus = Active(s).container().Get<EventManager>();
  bus.TriggerEvent(GameEvent::WAIT_SCREEN_ENABLE);
  EXPECT_FALSE(s.Run(R"([{"frames": 1}, {"tap": "ChestButton"}])"));
  // The reason names the covering object, which shows that the wait screen blocked the tap and not
  // some dialog.
  EXPECT_NE(s.error.line.find("covered by \"WaitContainer\""), std::string::npos) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"dump": "busy"}])"));
  EXPECT_EQ(LastDump(s)["labels"]["WaitLabel"], "Loading\u2026");
  bus.TriggerEvent(GameEvent::WAIT_SCREEN_DISABLE);
  // No wait stands between the event and the tap, so the cover must stop blocking without a delay.
  EXPECT_TRUE(s.Run(R"([{"tap": "ChestButton"}, {"dump": "free"}])")) << s.error.line;
  EXPECT_FALSE(LastDump(s)["labels"].contains("WaitLabel"));
}

// The coin shop sells time warps; here the warp starts as its purchase starts it.
TEST_F(DialogDriverTest, ATimeWarpCountsDownOnTheCollectButtonThenPaysOnce) {
  ASSERT_TRUE(s.Run(R"([{"dump": "start"}])"));
  // The consent question may be open in this session and would cover the controls tapped below, so
  // it is closed first. dump() turns the list into text, which is then searched for the name.
  if (LastDump(s)["dialogs"].dump().find("MessageBoxGDRP") != std::string::npos) {
    ASSERT_TRUE(s.Run(R"([{"wait": 0.5}, {"tap": "MessageBoxGDRP/Close"}, {"wait": 0.5}])"))
        << s.error.line;
  }
  engine::Container& c = Active(s).container();
  auto& manager = c.Get<GameManager>();
  // The elements give the field its income. Without them the rate would be zero and a warp that
  // paid nothing would look right.
  ASSERT_TRUE(manager.NewElement(ElementId{ElementType::Inanimate, 3}, BoxType::NONE));
  ASSERT_TRUE(manager.NewElement(ElementId{ElementType::Life, 2}, BoxType::NONE));
  ASSERT_TRUE(s.Run(R"([{"wait": 1}, {"dump": "before"}])"));
  const Json before = LastDump(s)["balances"];
  const double perSecond = c.Get<FieldData>().GetProfitPerSecond(ElementType::Inanimate);
  ASSERT_GT(perSecond, 0.0);

  // 3600 seconds is the "01:00:00" that the button shows first.
  c.Get<BoostManager>().StartTimeWarp(3600.0);
  // Tapped while it counts, the collect button does nothing.
  ASSERT_TRUE(s.Run(R"([{"dump": "started"}, {"tap": "MessageBoxTimeWarp/Close"},
                        {"wait": 0.5}, {"dump": "counting"}, {"wait": 2}, {"dump": "counted"},
                        {"tap": "MessageBoxTimeWarp/Close"}, {"wait": 0.5}, {"dump": "collected"}])"))
      << s.error.line;
  const std::vector<std::string> dumps = s.Dumps();
  ASSERT_GE(dumps.size(), 4u);
  // Dumps pile up over the whole session, so the last script's four are counted from the end. With
  // the two taken earlier there are six, and "started" is at index 6 - 4 = 2.
  const Json started = Json::parse(dumps[dumps.size() - 4]);
  const Json counting = Json::parse(dumps[dumps.size() - 3]);
  const Json counted = Json::parse(dumps[dumps.size() - 2]);
  const Json collected = Json::parse(dumps.back());
  EXPECT_EQ(started["dialogs"], Json::array({"MessageBoxTimeWarp"}));
  EXPECT_EQ(started["labels"]["MessageBoxTimeWarp/CloseLabel"], "01:00:00");
  EXPECT_EQ(started["labels"]["MessageBoxTimeWarp/InanimateCrystalsAmount"], "0");
  const std::string midway = counting["labels"]["MessageBoxTimeWarp/CloseLabel"];
  // Times of the fixed form HH:MM:SS compare as text in the same order as in time. "Collect" sorts
  // after any digit, so a countdown that had already ended would fail here.
  EXPECT_LT(midway, "01:00:00");
  EXPECT_GT(midway, "00:00:00");
  EXPECT_EQ(counting["dialogs"], Json::array({"MessageBoxTimeWarp"}));
  // Nothing is paid while the time runs; the tap made during the countdown has not collected
  // either.
  EXPECT_EQ(counting["balances"], before);
  EXPECT_EQ(counted["labels"]["MessageBoxTimeWarp/CloseLabel"], "Collect");
  EXPECT_EQ(collected["dialogs"], Json::array());
  // Exactly one payment fits: at a rate of 0.5 per second it would be 1800, and a second one would
  // make 3600, far outside the tolerance.
  EXPECT_NEAR(collected["balances"]["Inanimate"].get<double>(),
              before["Inanimate"].get<double>() + perSecond * 3600.0, 1e-6);
}

TEST_F(DialogDriverTest, TheWindowStaysInsideTheSafeAreaAndReadableOnEveryScreen) {
  struct Case {
    int width, height;
    float left, top, right, bottom;
  };
  const Case cases[] = {{540, 960, 0, 0, 0, 0},
                        {540, 960, 0, 60, 0, 40},
                        {1280, 720, 0, 0, 0, 0},
                        {1280, 720, 80, 0, 80, 30},
                        {1920, 1080, 0, 0, 0, 0}};
  // Shown once and left open, so the same window has to adapt to each new size and inset.
  Simple(s).Show("A message long enough to need the whole width of the dialog's window");
  for (const Case& c : cases) {
    engine::Screen& screen = s.session.screen();
    screen.SetSize(c.width, c.height);
    screen.SetSafeAreaInsets(c.left, c.top, c.right, c.bottom);
    ASSERT_TRUE(s.Run(R"([{"wait": 0.5}])"));
    const engine::GameObject* window =
        Active(s).Find("SimpleMessageBox/SafeArea/WindowHolder/Window");
    ASSERT_NE(window, nullptr);
    const engine::Rect area = window->GetComponent<engine::RectTransform>()->WorldRect();
    // The safe area is what remains after the insets: in the fourth case 1280 - 80 - 80 = 1120
    // wide and 720 - 30 = 690 high.
    const engine::Rect safe = screen.safeArea();
    const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_GE(area.x, safe.x) << at;
    EXPECT_GE(area.y, safe.y) << at;
    EXPECT_LE(area.x + area.width, safe.x + safe.width) << at;
    EXPECT_LE(area.y + area.height, safe.y + safe.height) << at;
    // Every label of the dialog is at least 16 pixels high on the screen.
    const float pixelsPerUnit = area.width / 900.0f;
    std::vector<engine::Text*> texts;
    window->GetComponentsInChildren(texts);
    // Without this, a window in which no label was found would pass the loop below unchecked.
    ASSERT_FALSE(texts.empty());
    for (const engine::Text* t : texts) {
      // Font sizes are in the window's own units, 900 to its width. A window 450 pixels wide has
      // 0.5 pixels per unit, so a size of 32 just reaches 16 pixels.
      EXPECT_GE(static_cast<float>(t->fontSize) * pixelsPerUnit, 16.0f)
          << at << " " << t->gameObject().name();
    }
  }
}

}  // namespace
