/*
 * Runs JSON scripts against a headless game and checks what players' actions do, what the dumps
 * contain and how refused steps are reported. Most tests open a session on scene 0 (the menu) or
 * scene 1 (the game), run steps through the fixture, then read the dumps or the error line. Game
 * state carries over between runs on one session, so a later script continues where the earlier
 * one stopped. The last tests put a recording host in place of the fixture's own, to see the order
 * of key events and frames.
 */
#include "app/driver/ScriptRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../HeadlessSessionFixture.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"

using namespace game;
using namespace app;

namespace {

using app_test::HeadlessSession;
using Json = nlohmann::ordered_json;

// Fetch the scene again after a step that may change it: the reference is to whichever scene was
// active at the time of the call.
engine::Scene& Active(HeadlessSession& s) {
  return *s.session.app().scenes().active();
}

// Gives a null value when nothing has been dumped yet. The ordered JSON type keeps members in the
// order they were printed, which the test of the dump's member order depends on.
Json LastDump(HeadlessSession& s) {
  const std::vector<std::string> dumps = s.Dumps();
  return dumps.empty() ? Json() : Json::parse(dumps.back());
}

TEST(ScriptRunnerTest, PlayLoadsTheGameWhileTheProgressBarFills) {
  HeadlessSession s(0);
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"frames": 1}, {"tap": "Play"}])")) << s.error.line;
  // The release clicked: the game is being built and the bar shows how far.
  const auto* fill = Active(s).Find("Canvas/ProgressBar/Fill")->GetComponent<engine::Image>();
  // One frame after the tap the menu is still the active scene, so its fill image can still be
  // read. The next script runs two more frames, after which the dump shows scene 1; fill must not
  // be used from there on.
  ASSERT_TRUE(s.Run(R"([{"frames": 1}])"));
  EXPECT_EQ(Active(s).buildIndex(), 0);
  EXPECT_GT(fill->fillAmount(), 0.0f);
  ASSERT_TRUE(s.Run(R"([{"frames": 2}, {"dump": "game"}])")) << s.error.line;
  const Json dump = LastDump(s);
  EXPECT_EQ(dump["scene"], 1);
  ASSERT_EQ(dump["field"].size(), 3u);
  EXPECT_EQ(dump["field"][0].size(), 3u);
}

// The quit is reported against step 1, the tap that caused it, because another step follows it in
// the script.
TEST(ScriptRunnerTest, ExitQuitsAndNothingMayFollowIt) {
  HeadlessSession s(0);
  ASSERT_TRUE(s.opened) << s.error.line;
  EXPECT_FALSE(s.Run(R"([{"tap": "Exit"}, {"frames": 1}])"));
  EXPECT_TRUE(s.session.app().quitRequested());
  EXPECT_NE(s.error.line.find("step 1: the game quit here"), std::string::npos) << s.error.line;
}

TEST(ScriptRunnerTest, TapRefusesWhatAPlayerCouldNotTap) {
  struct Case {
    const char* target;
    const char* fragment;
    bool hideExit;
  };
  // "Label" fails because a bare name must match one active object only. The hidden Exit button is
  // tried by name and by path, since both ways of finding it must give the same reason.
  const Case cases[] = {
      {"Nothing", "no object \"Nothing\"", false},
      {"Label", "more than one active object is named \"Label\"", false},
      {"Canvas/Nothing", "no object \"Canvas/Nothing\"", false},
      {"Exit", "\"Exit\" is hidden", true},
      {"Canvas/Exit", "\"Canvas/Exit\" is hidden", true},
      {"Title", "does not take presses", false},
      {"MainMenu", "neither a UI object", false},
  };
  HeadlessSession s(0);
  ASSERT_TRUE(s.opened) << s.error.line;
  for (const Case& c : cases) {
    // Set for every case, so the button comes back once the hidden cases are done. The lookup has
    // to find the button while it is inactive, as the second hidden case and the one after it
    // need.
    Active(s).Find("Canvas")->FindChild("Exit")->SetActive(!c.hideExit);
    // For "Title" this builds [{"frames": 1}, {"tap": "Title"}], so the tap is step 2 in each
    // expected error.
    const std::string script = std::string(R"([{"frames": 1}, {"tap": ")") + c.target + "\"}]";
    EXPECT_FALSE(s.Run(script)) << c.target;
    EXPECT_NE(s.error.line.find("step 2: tap: "), std::string::npos) << s.error.line;
    EXPECT_NE(s.error.line.find(c.fragment), std::string::npos) << s.error.line;
  }
  // A path names the same button; nothing was pressed by the refused taps.
  EXPECT_EQ(Active(s).buildIndex(), 0);
  EXPECT_TRUE(s.Run(R"([{"tap": "Canvas/Play"}, {"frames": 2}])")) << s.error.line;
  EXPECT_EQ(Active(s).buildIndex(), 1);
}

TEST(ScriptRunnerTest, TapOfACoveredButtonNamesWhatCoversIt) {
  HeadlessSession s(0);
  ASSERT_TRUE(s.opened) << s.error.line;
  engine::GameObject& overlay = Active(s).CreateObject("Overlay");
  overlay.AddComponent<engine::RectTransform>();
  // The higher sort order puts this canvas in front of the menu's, and the stretched image below
  // it covers the whole area, Play included.
  overlay.AddComponent<engine::Canvas>().sortOrder = 10;
  engine::GameObject& blocker = overlay.CreateChild("Blocker");
  blocker.AddComponent<engine::RectTransform>().Stretch();
  blocker.AddComponent<engine::Image>();
  EXPECT_FALSE(s.Run(R"([{"frames": 1}, {"tap": "Play"}])"));
  EXPECT_NE(s.error.line.find("\"Play\" is covered by \"Blocker\""), std::string::npos)
      << s.error.line;
  // Only the canvas is disabled; Blocker itself stays active. The same tap then succeeds, which
  // shows that a canvas that is switched off covers nothing.
  overlay.GetComponent<engine::Canvas>()->SetEnabled(false);
  EXPECT_TRUE(s.Run(R"([{"tap": "Play"}])")) << s.error.line;
}

// Scripts name a cell as [x, y], column first, while a dump's field is indexed by row first, as
// field[y][x]. Swapping the two would go unnoticed only for cells on the diagonal.
std::string Pos(const Cell* cell) {
  return "[" + std::to_string(cell->position.x) + ", " + std::to_string(cell->position.y) + "]";
}

// The game scene with two rank-0 Inanimate elements bought as boxes, landed and unpacked by
// taps; their cells are returned.
struct TwoElements {
  const Cell* a = nullptr;
  const Cell* b = nullptr;
};

// Uses EXPECT rather than ASSERT because gtest's fatal checks return without a value and so can't
// be used in a function that returns one. A failure here is recorded but the caller carries on.
// The cells belong to the active scene's field, so the returned pointers are good only while that
// scene exists.
TwoElements SpawnPair(HeadlessSession& s) {
  // The scene has to run before its container is asked for the manager.
  s.Frames(2);
  engine::Container& c = Active(s).container();
  GameManager& manager = c.Get<GameManager>();
  const ElementId id{ElementType::Inanimate, 0};
  EXPECT_TRUE(manager.NewElement(id, BoxType::BOX));
  // Read before the next purchase, which makes lastCreatedElement point at the second box.
  const Cell* a = manager.lastCreatedElement->startCell;
  EXPECT_TRUE(manager.NewElement(id, BoxType::BOX));
  const Cell* b = manager.lastCreatedElement->startCell;
  s.Frames(90);  // the falls are over
  EXPECT_TRUE(
      s.Run(R"([{"tapCell": )" + Pos(a) + R"(}, {"tapCell": )" + Pos(b) + R"(}, {"wait": 1}])"))
      << s.error.line;
  EXPECT_EQ(a->element->box, BoxType::NONE);
  EXPECT_EQ(b->element->box, BoxType::NONE);
  return {a, b};
}

TEST(ScriptRunnerTest, DraggingAnElementOntoAnEqualOneMergesThem) {
  HeadlessSession s(1);
  ASSERT_TRUE(s.opened) << s.error.line;
  const TwoElements pair = SpawnPair(s);
  // With one and the same cell the drag below would prove nothing about merging.
  ASSERT_NE(pair.a, pair.b);
  const std::string script = R"([{"drag": {"from": )" + Pos(pair.a) + R"(, "to": )" + Pos(pair.b) +
                             R"(}}, {"wait": 1}, {"dump": "merged"}])";
  ASSERT_TRUE(s.Run(script)) << s.error.line;
  const Json field = LastDump(s)["field"];
  const Json& target = field[pair.b->position.y][pair.b->position.x]["element"];
  ASSERT_TRUE(target.is_object()) << field.dump();
  // Two elements of index 0 become one of index 1 and keep their type. It stands on the cell the
  // drag ended on, and the cell it came from is left empty.
  EXPECT_EQ(target["index"], 1);
  EXPECT_EQ(target["type"], 0);
  EXPECT_TRUE(field[pair.a->position.y][pair.a->position.x]["element"].is_null());
}

TEST(ScriptRunnerTest, DragReleasedBesideTheFieldLeavesTheElementWhereItWas) {
  HeadlessSession s(1);
  ASSERT_TRUE(s.opened) << s.error.line;
  const TwoElements pair = SpawnPair(s);
  // "outside" takes the place of a cell as the drag's end and releases it off the field. Both
  // elements must still have index 0 on their own cells, so there was neither a move nor a merge.
  ASSERT_TRUE(s.Run(R"([{"drag": {"from": )" + Pos(pair.a) +
                    R"(, "to": "outside"}}, {"wait": 1}, {"dump": "back"}])"))
      << s.error.line;
  const Json field = LastDump(s)["field"];
  EXPECT_EQ(field[pair.a->position.y][pair.a->position.x]["element"]["index"], 0);
  EXPECT_EQ(field[pair.b->position.y][pair.b->position.x]["element"]["index"], 0);
}

TEST(ScriptRunnerTest, TapCellOpensAChestAndRefusesEmptyOrMissingCells) {
  HeadlessSession s(1);
  ASSERT_TRUE(s.opened) << s.error.line;
  s.Frames(2);
  GameManager& manager = Active(s).container().Get<GameManager>();
  // No element id is passed for a chest, unlike the boxes in SpawnPair.
  ASSERT_TRUE(manager.NewElement(std::nullopt, BoxType::CHEST));
  const Element* chest = manager.lastCreatedElement;
  const Cell* cell = chest->startCell;
  s.Frames(90);
  ASSERT_TRUE(s.Run(R"([{"tapCell": )" + Pos(cell) + R"(}, {"wait": 1}])")) << s.error.line;
  // Opening changes the box state of the same element object, so the pointer taken before the fall
  // still serves here.
  EXPECT_EQ(chest->box, BoxType::NONE);

  const Cell* empty = nullptr;
  // Searched only after the chest has landed and been opened, so that its cell counts as taken.
  // The first free cell in row order is used.
  for (const auto& row : Active(s).container().Get<FieldData>().rows) {
    for (const auto& c : row) {
      if (c->element == nullptr && empty == nullptr) {
        empty = c.get();
      }
    }
  }
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(s.Run(R"([{"tapCell": )" + Pos(empty) + "}]"));
  EXPECT_NE(s.error.line.find("nothing stands on cell"), std::string::npos) << s.error.line;
  // A new game's field is three by three, with columns 0 to 2, so column 7 doesn't exist. This has
  // its own message, apart from the one for an empty cell.
  EXPECT_FALSE(s.Run(R"([{"tapCell": [7, 0]}])"));
  EXPECT_NE(s.error.line.find("the field has no cell (7, 0)"), std::string::npos) << s.error.line;
  EXPECT_FALSE(s.Run(R"([{"drag": {"from": )" + Pos(empty) + R"(, "to": [0, 0]}}])"));
  EXPECT_NE(s.error.line.find("no element stands on cell"), std::string::npos) << s.error.line;
}

// The menu has no field, so the step is refused for its scene before any cell is looked up.
TEST(ScriptRunnerTest, FieldStepsNeedTheGameScene) {
  HeadlessSession s(0);
  ASSERT_TRUE(s.opened) << s.error.line;
  EXPECT_FALSE(s.Run(R"([{"tapCell": [0, 0]}])"));
  EXPECT_NE(s.error.line.find("the game scene is not running"), std::string::npos) << s.error.line;
}

TEST(ScriptRunnerTest, DumpHasTheDocumentedMembersInOrder) {
  HeadlessSession s(0);
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"ads": {"rewarded": "abandon"}}, {"wait": 0.5}, {"dump": "menu"}])"));
  const Json dump = LastDump(s);
  std::vector<std::string> keys;
  for (const auto& [key, value] : dump.items()) {
    keys.push_back(key);
  }
  // Comparing whole lists checks both the names and their order. A member added to the dump must
  // be added here too, at the same place.
  const std::vector<std::string> expected = {
      "tag",        "frame",     "store",  "field",    "balances",       "level",
      "multiplier", "dialogs",   "labels", "tutorial", "scene",          "ads",
      "hudButtons", "analytics", "shop",   "clock",    "dialogsClosing", "keys"};
  EXPECT_EQ(keys, expected);
  EXPECT_TRUE(dump["keys"].is_null());  // the menu's keys are its buttons' own
  EXPECT_EQ(dump["tag"], "menu");
  EXPECT_EQ(dump["frame"], 30);  // half a second of 1/60 s frames
  EXPECT_EQ(dump["field"], Json::array());
  EXPECT_EQ(dump["balances"].dump(), R"({"Inanimate":0,"Life":0,"coins":0})");
  EXPECT_EQ(dump["labels"].size(), 1u);
  EXPECT_TRUE(dump["labels"]["Version"].is_string());
  EXPECT_TRUE(dump["tutorial"].is_null());
  EXPECT_EQ(dump["hudButtons"], Json::object());  // the menu has no HUD
  // The driver's wish first, then what the game makes of it (no provider in the main menu).
  const Json& ads = dump["ads"];
  ASSERT_GE(ads.size(), 2u);
  EXPECT_EQ(ads.begin().key(), "interstitial");
  // The script set only the rewarded ad, so the interstitial still shows its starting value.
  EXPECT_EQ(ads["interstitial"], "ready");
  EXPECT_EQ(ads["rewarded"], "abandon");
  EXPECT_EQ(ads["consent"], false);
  EXPECT_EQ(ads["state"], "idle");
  EXPECT_EQ(ads["bannerShown"], false);
  EXPECT_EQ(ads["interstitialLoaded"], false);
  EXPECT_EQ(ads["rewardedLoaded"], false);
  EXPECT_TRUE(ads["onScreen"].is_null());
  EXPECT_TRUE(ads["placement"].is_null());
  EXPECT_EQ(dump["analytics"], Json::array());  // the main menu sends nothing
}

TEST(ScriptRunnerTest, TheLocalClockMovesWithFramesAndAdvanceClock) {
  HeadlessSession s(1);
  ASSERT_TRUE(s.opened) << s.error.line;
  // Losing focus stores the play time as 100 ns ticks.
  ASSERT_TRUE(s.Run(R"([{"frames": 1}, {"focus": false}, {"dump": "a"}, {"focus": true},
                        {"advanceClock": 3600}, {"frames": 60}, {"focus": false},
                        {"dump": "b"}])"))
      << s.error.line;
  const std::vector<std::string> dumps = s.Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  const int64_t a = std::stoll(Json::parse(dumps[0])["store"]["last_play_time"].get<std::string>());
  const int64_t b = std::stoll(Json::parse(dumps[1])["store"]["last_play_time"].get<std::string>());
  // The hour and 60 frames of 1/60 s make 3601 s, or 36,010,000,000 ticks, which is too large for
  // 32 bits. The match is exact, so the focus and dump steps must take no clock time of their own.
  EXPECT_EQ(b - a, (3600LL + 1LL) * 10'000'000LL);
  // The dump tells the same clock: a frame (1/60 s, its 16.67 ms cut to whole milliseconds by the
  // print), then the hour and 60 frames more.
  EXPECT_EQ(Json::parse(dumps[0])["clock"], "2026-01-01T12:00:00.016+00:00");
  EXPECT_EQ(Json::parse(dumps[1])["clock"], "2026-01-01T13:00:01.016+00:00");
}

// A paused game is a suspended one: no frame runs (its waits pass on the clock alone) and no
// touch reaches it until it resumes.
TEST(ScriptRunnerTest, APausedGameRunsNoFramesAndTakesNoTouchesOrKeys) {
  HeadlessSession s(0);
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"frames": 1}, {"pause": true}, {"frames": 60}, {"wait": 2},
                        {"dump": "paused"}])"))
      << s.error.line;
  const Json paused = Json::parse(s.Dumps().back());
  EXPECT_EQ(paused["frame"], 1);
  // One frame before the pause gives 0.016 s, then 60 frames' worth of waiting gives 1 s and the
  // wait gives 2 s, 3.016 s in all. The frame count above stays at 1.
  EXPECT_EQ(paused["clock"], "2026-01-01T12:00:03.016+00:00");
  // Each step runs as a script of its own because a script stops at its first refused step. The
  // pause itself lasts from one script to the next.
  for (const char* step :
       {R"({"tap": "Play"})", R"({"back": true})", R"({"key": "Return"})", R"({"pad": "a"})"}) {
    EXPECT_FALSE(s.Run(std::string("[") + step + "]")) << step;
    EXPECT_NE(s.error.line.find("the game is paused"), std::string::npos) << s.error.line;
  }
  EXPECT_EQ(s.session.app().scenes().active()->buildIndex(), 0);
  ASSERT_TRUE(s.Run(R"([{"pause": false}, {"tap": "Play"}, {"frames": 3}])")) << s.error.line;
  EXPECT_EQ(s.session.app().scenes().active()->buildIndex(), 1);
}

TEST(ScriptRunnerTest, ADialogClosedAndStillDisappearingIsToldApartFromAnOpenOne) {
  // Two hours away: the offline-earnings dialog opens at the start.
  HeadlessSession s(1, "lumenta",
                    R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,",)"
                    R"( "elements": "0,0,0,2,0,1,0,1,3,0,", "tutorial_complete": 1,)"
                    R"( "last_play_time": "-8584343452854442475"})");
  ASSERT_TRUE(s.opened) << s.error.line;
  // No frames are asked for between the tap and the "taken" dump, so the dialog is caught while it
  // is closing. The wait of one second then lets it finish. A closing dialog is listed in both
  // arrays, so a script that wants only the open ones must leave out those in dialogsClosing.
  ASSERT_TRUE(s.Run(R"([{"frames": 2}, {"dump": "offered"},
                        {"tap": "MessageBoxOfflineEarnings/Give"}, {"dump": "taken"},
                        {"wait": 1}, {"dump": "gone"}])"))
      << s.error.line;
  const std::vector<std::string> dumps = s.Dumps();
  ASSERT_EQ(dumps.size(), 3u);
  const Json offered = Json::parse(dumps[0]);
  const Json taken = Json::parse(dumps[1]);
  const Json gone = Json::parse(dumps[2]);
  EXPECT_EQ(offered["dialogs"], Json::array({"MessageBoxOfflineEarnings"}));
  EXPECT_EQ(offered["dialogsClosing"], Json::array());
  // Taken: still on the screen while it shrinks away, but its offer is settled.
  EXPECT_EQ(taken["dialogs"], Json::array({"MessageBoxOfflineEarnings"}));
  EXPECT_EQ(taken["dialogsClosing"], Json::array({"MessageBoxOfflineEarnings"}));
  EXPECT_EQ(gone["dialogs"], Json::array());
  EXPECT_EQ(gone["dialogsClosing"], Json::array());
}

TEST(ScriptRunnerTest, ScreenshotWritesAPngOrSaysWhyNot) {
  HeadlessSession s(1);
  ASSERT_TRUE(s.opened) << s.error.line;
  // The process id keeps test runs at the same time from writing to one file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("mergegame-shot-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(s.Run(R"([{"frames": 2}, {"screenshot": ")" + file.string() + "\"}]"))
      << s.error.line;
  std::ifstream in(file, std::ios::binary);
  char magic[8]{};
  in.read(magic, sizeof magic);
  // A PNG file starts with a non-text byte followed by the letters PNG, hence the offset of one.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::filesystem::remove(file);

  EXPECT_FALSE(s.Run(R"([{"screenshot": "/no/such/folder/shot.png"}])"));
  EXPECT_TRUE(s.error.logged);  // the screenshot module said why, once
}

}  // namespace

namespace {

TEST(ScriptRunnerClockTest, AdvanceClockPastWhatTheGameCanStoreIsRefused) {
  HeadlessSession s(0);
  ASSERT_TRUE(s.opened) << s.error.line;
  // A hundred years is within the step's bounds; the third from 2026 passes 2262.
  ASSERT_TRUE(s.Run(R"([{"advanceClock": 3153600000}, {"advanceClock": 3153600000}])"))
      << s.error.line;
  // Each step is 36,500 days. Two of them reach about 2225, and a third would reach about 2325. A
  // signed 64-bit count of nanoseconds since 1970 runs out in 2262, the year the message has to
  // name.
  EXPECT_FALSE(s.Run(R"([{"advanceClock": 3153600000}])"));
  EXPECT_NE(s.error.line.find("2262"), std::string::npos) << s.error.line;
}

}  // namespace

#include <sys/resource.h>

#include <csignal>

namespace {

TEST(ScriptRunnerScreenshotTest, AScreenshotCutShortByTheDiskIsRemovedAndFails) {
  HeadlessSession s(1);
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"frames": 2}])")) << s.error.line;
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("mergegame-cut-" + std::to_string(getpid()) + ".png");
  // A file-size limit fails the write part way, as a full disk does.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that the screenshot code can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Only the soft limit is lowered. A process may raise it again up to the hard limit, whereas a
  // lowered hard limit could not be restored without privileges.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, so that the limit and the signal handler, which apply to
  // the whole process, are put back first.
  const bool ok = s.Run(R"([{"screenshot": ")" + file.string() + "\"}]");
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(std::filesystem::exists(file)) << "no partial PNG stays behind";
  std::filesystem::remove(file);

  // On Linux this device can be opened but each write fails as if the disk were full. It takes the
  // same failure path as above, except that the target must survive the clean-up.
  EXPECT_FALSE(s.Run(R"([{"screenshot": "/dev/full"}])"));
  EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device is never removed";
}

}  // namespace

namespace {

// A front end that records what reaches it; optionally one that takes no keys at all.
class RecordingHost final : public FrameHost {
 public:
  RecordingHost(GameSession& session, bool takesKeys) : session_(&session), takes_(takesKeys) {}
  // Logged after the step, so an entry that stands before "frame" is input the game already had
  // when that frame ran.
  bool RunFrame() override {
    session_->app().Step(ScriptRunner::kStep);
    log.push_back("frame");
    return true;
  }
  bool DeliverKey(const ScriptStep::Key& key, bool down, std::string& reason) override {
    if (!takes_) {
      // The base class refuses and fills in the reason, so the refusal test checks FrameHost's own
      // wording. The pad method does the same.
      return FrameHost::DeliverKey(key, down, reason);
    }
    log.push_back(std::string(down ? "down " : "up ") + (key.shift ? "Shift+" : "") + key.name);
    return true;
  }
  bool DeliverPad(const ScriptStep::Pad& pad, bool down, std::string& reason) override {
    if (!takes_) {
      return FrameHost::DeliverPad(pad, down, reason);
    }
    log.push_back(std::string(down ? "down " : "up ") + pad.name);
    return true;
  }
  std::vector<std::string> log;

 private:
  GameSession* session_ = nullptr;
  bool takes_ = true;
};

// Runs a script against the given host in place of the fixture's. A parse failure comes back as an
// error not yet logged, with no step run, so a typing mistake in a test's script shows up in its
// error line.
bool RunOn(HeadlessSession& s, FrameHost& host, const std::string& text, AppError& error) {
  std::vector<ScriptStep> steps;
  std::string reason;
  if (!ParseScript(text, steps, reason)) {
    error = {reason, false};
    return false;
  }
  engine::FakeClock clock(s.Now());
  ScriptRunner runner(s.session, clock, host, stdout);
  return runner.Run(steps, error);
}

// A press and its release fall on separate frames so that the game sees the key held for one of
// them. Each step therefore adds four log entries, and the second step's press comes only after
// the frame that follows the first one's release.
TEST(ScriptRunnerKeyTest, AKeyOrPadStepIsThePressOnOneFrameAndTheReleaseOnTheNext) {
  HeadlessSession s(1);
  ASSERT_TRUE(s.opened) << s.error.line;
  RecordingHost host(s.session, true);
  AppError error;
  ASSERT_TRUE(RunOn(s, host, R"([{"key": "Shift+Tab"}, {"pad": "leftstick-up"}])", error))
      << error.line;
  EXPECT_EQ(host.log,
            (std::vector<std::string>{"down Shift+Tab", "frame", "up Shift+Tab", "frame",
                                      "down leftstick-up", "frame", "up leftstick-up", "frame"}));
}

TEST(ScriptRunnerKeyTest, AFrontEndWithoutKeysRefusesTheStepInOneLine) {
  HeadlessSession s(1);
  ASSERT_TRUE(s.opened) << s.error.line;
  RecordingHost host(s.session, false);
  AppError error;
  EXPECT_FALSE(RunOn(s, host, R"([{"frames": 1}, {"key": "Return"}])", error));
  EXPECT_EQ(error.line, "script: step 2: key \"Return\": this front end takes no keys");
  // Steps are counted afresh in each script, so this one is step 1 although the session has run
  // others before.
  EXPECT_FALSE(RunOn(s, host, R"([{"pad": "a"}])", error));
  EXPECT_EQ(error.line, "script: step 1: pad \"a\": this front end takes no game controller");
}

// The headless driver's keys reach the game as the desktop's SDL events through its router:
// Escape is the Back action the exit dialog answers, as a real Escape is.
TEST(ScriptRunnerKeyTest, TheHeadlessDriversKeysGoThroughTheDesktopsRouter) {
  HeadlessSession s(1);
  ASSERT_TRUE(s.opened) << s.error.line;
  // Escape opens the exit dialog with the focus on its Close button, and Return presses whichever
  // button has the focus. The dialog is then gone after the wait and the scene is still 1, so
  // Return chose to stay rather than to leave.
  ASSERT_TRUE(s.Run(R"([{"frames": 2}, {"key": "Escape"}, {"frames": 1}, {"dump": "asked"},
                        {"key": "Return"}, {"wait": 1}, {"dump": "stayed"}])"))
      << s.error.line;
  const std::vector<std::string> dumps = s.Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(Json::parse(dumps[0])["dialogs"], Json::array({"MessageBoxExit"}));
  EXPECT_EQ(Json::parse(dumps[0])["keys"]["focus"], "MessageBoxExit/Close");  // "Stay"
  EXPECT_EQ(Json::parse(dumps[1])["dialogs"], Json::array());
  EXPECT_EQ(Json::parse(dumps[1])["scene"], 1);
}

}  // namespace
