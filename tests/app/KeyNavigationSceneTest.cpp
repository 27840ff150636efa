// The game scene played by keys, through the driver's key steps (the desktop's SDL router): the
// way between the field and the HUD, dialogs, the cursor's frame, a pointer taking over, and the
// key legend.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessSessionFixture.h"
#include "game/scene/CursorVisibility.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/field/FieldKeySelection.h"
#include "game/ui/KeyLegend.h"
#include "game/ui/KeyNavigation.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxOptions.h"

using namespace game;
using namespace app;

namespace {

using app_test::HeadlessSession;

// Equal elements on (0, 0) and (2, 0) of a 3 x 3 field, the lessons done; with `shop` both
// families at rank index 4, so that the crystal shop's button shows.
std::string Store(bool shop) {
  return std::string(R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,",)") +
         R"( "elements": "0,0,0,1,0,2,0,0,1,0,", "tutorial_complete": 1, "GDRP": 1)" +
         (shop ? R"(, "max_unlocked": "[4,4]", "tutorial04": 1)" : "") + "}";
}

struct KeysInTheGame : ::testing::Test {
  void Open(bool shop) {
    s = std::make_unique<HeadlessSession>(1, "lumenta", Store(shop));
    ASSERT_TRUE(s->opened) << s->error.line;
    ASSERT_TRUE(s->Run(R"([{"frames": 3}])")) << s->error.line;
    engine::Scene& scene = *s->session.app().scenes().active();
    navigation = scene.FindObjectOfType<KeyNavigation>();
    ASSERT_NE(navigation, nullptr);
    drawer = &scene.container().Get<FieldDrawer>();
    gameManager = &scene.container().Get<GameManager>();
    field = &scene.container().Get<FieldData>();
    frame = scene.FindObjectOfType<CursorVisibility>(true)->frame;
    legend = scene.FindObjectOfType<KeyLegend>();
  }
  void Keys(const std::string& steps) { ASSERT_TRUE(s->Run(steps)) << s->error.line; }
  std::string Focus() const {
    const engine::Button* b = navigation->Focus();
    return b == nullptr ? "field" : b->gameObject().name();
  }
  size_t Marks() const { return drawer->selectionTilemap->tileCount(); }

  std::unique_ptr<HeadlessSession> s;
  KeyNavigation* navigation = nullptr;
  FieldDrawer* drawer = nullptr;
  GameManager* gameManager = nullptr;
  FieldData* field = nullptr;
  engine::Image* frame = nullptr;
  KeyLegend* legend = nullptr;
};

TEST_F(KeysInTheGame, TabGoesFromTheFieldThroughTheStopsThatShowAndBack) {
  for (bool shop : {true, false}) {
    SCOPED_TRACE(shop ? "with the crystal shop" : "before the crystal shop shows");
    Open(shop);
    const std::vector<std::string> ring =
        shop ? std::vector<std::string>{"ChestButton", "CrystalShopButton", "CoinShopButton",
                                        "OptionsButton", "field"}
             : std::vector<std::string>{"ChestButton", "CoinShopButton", "OptionsButton", "field"};
    for (const std::string& next : ring) {
      Keys(R"([{"key": "Tab"}])");
      EXPECT_EQ(Focus(), next);
      // The engine's selection is the stop, so Enter presses what the frame is on.
      const engine::Button* selected = s->session.input().selected();
      EXPECT_EQ(selected != nullptr ? selected->gameObject().name() : "field", next);
    }
    for (auto it = ring.rbegin() + 1; it != ring.rend(); ++it) {
      Keys(R"([{"key": "Shift+Tab"}])");
      EXPECT_EQ(Focus(), *it);
    }
  }
}

TEST_F(KeysInTheGame, TheFrameShowsOnAStopAndTheFieldsOwnMarkOnTheField) {
  Open(false);
  EXPECT_FALSE(frame->enabled());  // nobody has used the keys yet
  Keys(R"([{"key": "Right"}])");
  EXPECT_FALSE(frame->enabled());
  EXPECT_EQ(Marks(), 1u);
  Keys(R"([{"key": "Tab"}])");
  EXPECT_TRUE(frame->enabled());
  EXPECT_EQ(Marks(), 0u);  // the field no longer has the keys
  Keys(R"([{"key": "Shift+Tab"}])");
  EXPECT_FALSE(frame->enabled());
  EXPECT_EQ(Marks(), 1u);
}

TEST_F(KeysInTheGame, APointerPressHidesTheKeysSelectionAndPutsTheCarriedElementBack) {
  Open(false);
  Keys(R"([{"key": "Right"}, {"key": "Return"}, {"key": "Down"}])");
  Element* carried = navigation->field->carried();
  ASSERT_NE(carried, nullptr);
  Keys(R"([{"tapCell": [2, 0]}, {"wait": 0.5}])");
  EXPECT_EQ(navigation->field->carried(), nullptr);
  EXPECT_FALSE(navigation->field->shown());
  EXPECT_EQ(Marks(), 0u);
  EXPECT_EQ(field->GetCell(0, 0)->element, carried);
  EXPECT_EQ(carried->transform().position(), gameManager->CellWorldPosition({0, 0, 0}));
  EXPECT_FALSE(frame->enabled());
  // The tap was the pointer's own: what it pressed is the selected element.
  EXPECT_EQ(gameManager->SelectedElement(), field->GetCell(2, 0)->element);
}

TEST_F(KeysInTheGame, ADialogTakesTheKeysAndPutsTheCarriedElementBackAndClosingItShowsTheField) {
  Open(false);
  Keys(R"([{"key": "Right"}, {"key": "Return"}, {"key": "Right"}])");
  Element* carried = navigation->field->carried();
  ASSERT_NE(carried, nullptr);
  engine::Scene& scene = *s->session.app().scenes().active();
  auto* options = scene.FindObjectOfType<MessageBoxOptions>(true);
  options->Show();  // a dialog that opens by itself (as offline earnings do)
  Keys(R"([{"wait": 0.5}])");
  EXPECT_EQ(navigation->field->carried(), nullptr);
  EXPECT_EQ(field->GetCell(0, 0)->element, carried);
  EXPECT_EQ(Focus(), "ToggleAudio");
  EXPECT_TRUE(frame->enabled());
  // Without neighbour links, the arrows find the stacked buttons; Tab goes round them.
  Keys(R"([{"key": "Down"}])");
  EXPECT_EQ(Focus(), "ToggleVibration");
  Keys(R"([{"key": "Up"}, {"key": "Up"}])");
  EXPECT_EQ(Focus(), "ToggleAudio");  // the top: no wrap
  Keys(R"([{"key": "Shift+Tab"}])");
  EXPECT_EQ(Focus(), "Close");
  Keys(R"([{"key": "Tab"}])");
  EXPECT_EQ(Focus(), "ToggleAudio");
  Keys(R"([{"key": "Escape"}, {"wait": 1}])");
  EXPECT_EQ(navigation->TopDialog(), nullptr);
  // Closing cleared the field's selection (Cursor::Deselect); the keys show it again.
  EXPECT_EQ(Focus(), "field");
  EXPECT_EQ(navigation->field->cell().x, 1);
  EXPECT_EQ(Marks(), 1u);
  EXPECT_FALSE(frame->enabled());
}

TEST_F(KeysInTheGame, WhenTheStopWithTheKeysGoesTheFieldTakesThemForGood) {
  Open(false);
  Keys(R"([{"key": "Shift+Tab"}])");
  ASSERT_EQ(Focus(), "OptionsButton");
  engine::GameObject& options = navigation->Focus()->gameObject();
  options.SetActive(false);  // as a lesson hides the HUD's buttons
  Keys(R"([{"frames": 1}])");
  EXPECT_EQ(Focus(), "field");
  EXPECT_TRUE(navigation->field->shown());  // the player on the keys sees where they went
  EXPECT_EQ(Marks(), 1u);
  options.SetActive(true);
  Keys(R"([{"frames": 1}])");
  EXPECT_EQ(Focus(), "field");
}

TEST_F(KeysInTheGame, EscapeWithoutACarriedElementIsTheGamesBack) {
  Open(false);
  Keys(R"([{"key": "Right"}, {"key": "Escape"}, {"frames": 2}])");
  ASSERT_NE(navigation->TopDialog(), nullptr);
  EXPECT_EQ(navigation->TopDialog()->gameObject().name(), "MessageBoxExit");
}

TEST_F(KeysInTheGame, TheKeyLegendShowsAtTheFirstKeyPressForAFewSecondsOnce) {
  Open(false);
  Keys(R"([{"wait": 1}])");
  EXPECT_FALSE(legend->shown());
  Keys(R"([{"key": "Down"}])");
  EXPECT_TRUE(legend->shown());
  Keys(R"([{"wait": 5.5}])");
  EXPECT_TRUE(legend->shown());
  Keys(R"([{"wait": 0.5}])");
  EXPECT_FALSE(legend->shown());
  Keys(R"([{"key": "Up"}, {"wait": 1}])");
  EXPECT_FALSE(legend->shown());
}

TEST_F(KeysInTheGame, AControllersStepsAreTheKeysTwins) {
  Open(false);
  Keys(R"([{"pad": "leftstick-right"}, {"pad": "a"}, {"pad": "dpright"}, {"pad": "dpright"}])");
  ASSERT_NE(navigation->field->carried(), nullptr);
  EXPECT_EQ(navigation->field->cell().x, 2);
  Keys(R"([{"pad": "a"}, {"wait": 0.5}])");
  // Merged into (2, 0); the new rank's dialog has the keys, and A presses its Close.
  EXPECT_EQ(field->GetCell(0, 0)->element, nullptr);
  EXPECT_EQ(field->GetCell(2, 0)->element->Index(), 2);
  ASSERT_NE(navigation->TopDialog(), nullptr);

  EXPECT_EQ(Focus(), "Close");
  Keys(R"([{"pad": "a"}, {"wait": 1}, {"pad": "rightshoulder"}])");
  EXPECT_EQ(navigation->TopDialog(), nullptr);
  EXPECT_EQ(Focus(), "ChestButton");
}

}  // namespace
