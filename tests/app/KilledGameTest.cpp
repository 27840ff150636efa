// The game ended without warning (a phone killing it in the background, a swipe, a dead battery)
// and started again. The device keeps only what the store committed; a kill is a copy of that at
// the moment it lands, with nothing the game would have done at quit.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "DeviceBackend.h"
#include "HeadlessSessionFixture.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/Localization.h"
#include "engine/store/KeyValueBackend.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "game/core/PackedDate.h"
#include "game/ui/MessageBoxLanguage.h"

using namespace game;
using namespace app;

namespace {

using namespace std::chrono_literals;
using Values = app_test::DeviceValues;
using app_test::DeviceBackend;
using Json = nlohmann::json;

engine::Clock::TimePoint Noon() {
  engine::Clock::TimePoint t{};
  engine::ParseIso8601("2026-01-01T12:00:00Z", t);
  return t;
}

std::string Packed(engine::Clock::TimePoint moment) {
  return PackedDate::ToText(PackedDate::Pack(moment));
}

// A device holding the progress of storeJson.
std::shared_ptr<Values> Device(const std::string& storeJson) {
  auto device = std::make_shared<Values>();
  auto store = engine::KeyValueStore::Open(std::make_unique<DeviceBackend>(device));
  std::string error;
  EXPECT_TRUE(engine::ImportStoreJson(*store, storeJson, error)) << error;
  store->Flush();
  return device;
}

// One run of the game on the device, from the given moment. Kill() is what the device holds
// if the process dies now; the run itself must not be used after that.
class GameRun {
 public:
  GameRun(std::shared_ptr<Values> device, engine::Clock::TimePoint start)
      : device_(std::move(device)),
        session_(engine::KeyValueStore::Open(std::make_unique<DeviceBackend>(device_)), start, 1) {
    EXPECT_TRUE(session_.opened) << session_.error.line;
  }

  // Runs the steps and returns the last dump they printed (each script ends with one).
  Json Play(const std::string& steps) {
    EXPECT_TRUE(session_.Run(steps)) << session_.error.line;
    const std::vector<std::string> dumps = session_.Dumps();
    return dumps.empty() ? Json() : Json::parse(dumps.back());
  }

  std::shared_ptr<Values> Kill() { return std::make_shared<Values>(*device_); }
  engine::Clock::TimePoint Now() const { return session_.Now(); }
  // The table the game's texts come from now.
  std::string Language() { return session_.session.app().localization().language(); }
  // The language list's choice, made directly (whatever is on screen); the scene reloads at the
  // next frame.
  void ChooseLanguage(const std::string& table) {
    engine::Scene* scene = session_.session.app().scenes().active();
    ASSERT_NE(scene, nullptr);
    auto* list = scene->FindObjectOfType<MessageBoxLanguage>(/*includeInactive=*/true);
    ASSERT_NE(list, nullptr);
    list->Choose(table);
  }

 private:
  std::shared_ptr<Values> device_;
  app_test::HeadlessSession session_;
};

bool Shows(const Json& dump, const std::string& dialog) {
  for (const Json& open : dump["dialogs"]) {
    if (open == dialog) {
      return true;
    }
  }
  return false;
}

double Balance(const Json& dump, const char* name) {
  return dump["balances"][name].get<double>();
}

// A 3 × 3 field earning blue crystals, last played two hours before noon.
std::string AwayTwoHours() {
  return R"({"Inanimate":"0","Life":"0","coins":"0","elements":"0,0,0,2,0,1,0,1,3,0,",)"
         R"("experience":"{\"level\":1,\"experience\":0.0}","field_rows":"3,3,3,",)"
         R"("field_types":"0,1,0,1,0,1,0,1,0,","max_unlocked":"[-1,-1]","multiplier":0,)"
         R"("tutorial_complete":1,"GDRP":1,"last_play_time":")" +
         Packed(Noon() - 2h) + "\"}";
}

TEST(KilledGameTest, OfflineEarningsTakenAreNotPaidAgainAfterAKill) {
  std::shared_ptr<Values> device = Device(AwayTwoHours());
  Json taken;
  engine::Clock::TimePoint killedAt{};
  {
    GameRun first(device, Noon());
    const Json offered = first.Play(R"([{"frames": 2}, {"dump": "offered"}])");
    ASSERT_TRUE(Shows(offered, "MessageBoxOfflineEarnings"));
    taken = first.Play(
        R"([{"tap": "MessageBoxOfflineEarnings/Give"}, {"wait": 3}, {"dump": "taken"}])");
    ASSERT_GT(Balance(taken, "Inanimate"), 1000.0);
    killedAt = first.Now();
    device = first.Kill();
  }
  GameRun second(device, killedAt + 5s);
  const Json again = second.Play(R"([{"frames": 2}, {"dump": "again"}])");
  EXPECT_FALSE(Shows(again, "MessageBoxOfflineEarnings")) << "the two hours were offered again";
  // What the first run paid (its earnings and the income of the seconds it ran) is there, once.
  EXPECT_NEAR(Balance(again, "Inanimate"), Balance(taken, "Inanimate"), 2.0);
}

TEST(KilledGameTest, TimePlayedIsNotOfferedAsTimeAwayAfterAKill) {
  std::shared_ptr<Values> device = Device(AwayTwoHours());
  engine::Clock::TimePoint killedAt{};
  {
    GameRun first(device, Noon());
    first.Play(R"([{"frames": 2}, {"tap": "MessageBoxOfflineEarnings/Give"}, {"wait": 75},
                   {"dump": "played"}])");
    killedAt = first.Now();
    device = first.Kill();
  }
  GameRun second(device, killedAt + 10s);
  const Json again = second.Play(R"([{"frames": 2}, {"dump": "again"}])");
  EXPECT_FALSE(Shows(again, "MessageBoxOfflineEarnings"))
      << "75 s of play (income paid as it ran) were offered again as time away";
  const std::string stored = std::get<std::string>(device->at("last_play_time"));
  const auto moment = PackedDate::TryUnpack(*PackedDate::Parse(stored), engine::FakeClock());
  ASSERT_TRUE(moment);
  EXPECT_LE(killedAt - *moment, 1s + 100ms) << "the stored play time is more than a second old";
}

TEST(KilledGameTest, ABonusCrateRaisedByAVideoKeepsItsRankAfterAKill) {
  std::shared_ptr<Values> device = Device(
      R"({"field_rows":"3,3,3,","field_types":"0,1,0,1,0,1,0,1,0,","elements":"1,1,0,3,3,0,0,0,1,0,",)"
      R"("experience":"{\"level\":2,\"experience\":0.0}","max_unlocked":"[4,-1]",)"
      R"("tutorial_complete":1,"GDRP":1})");
  engine::Clock::TimePoint killedAt{};
  {
    GameRun first(device, Noon());
    const Json evolved = first.Play(
        R"([{"ads": {"rewarded": "ready"}}, {"wait": 2}, {"tapCell": [1, 1]}, {"wait": 0.5},
            {"tap": "MessageBoxBonusCrate/WatchVideo"}, {"wait": 15.2}, {"dump": "evolved"}])");
    ASSERT_EQ(evolved["field"][1][1]["element"], Json::parse(R"({"type":0,"index":4,"box":0})"));
    killedAt = first.Now();
    device = first.Kill();
  }
  GameRun second(device, killedAt + 5s);
  const Json again = second.Play(R"([{"frames": 2}, {"dump": "again"}])");
  EXPECT_EQ(again["field"][1][1]["element"], Json::parse(R"({"type":0,"index":4,"box":0})"))
      << "the rank the video paid for was lost";
  EXPECT_EQ(again["store"]["max_unlocked"], "[4,-1]");
}

TEST(KilledGameTest, ARunningBoostGoesOnAfterAKillWithTheSecondsItHadLeft) {
  std::shared_ptr<Values> device =
      Device(R"({"field_rows":"3,3,3,","field_types":"0,1,0,1,0,1,0,1,0,","elements":"",)"
             R"("max_unlocked":"[4,4]","Inanimate":"0","Life":"200","coins":"0","GDRP":1,)"
             R"("tutorial05":1,"tutorial_complete":1})");
  engine::Clock::TimePoint killedAt{};
  Json boosted;
  {
    GameRun first(device, Noon());
    boosted = first.Play(
        R"([{"frames": 3}, {"tap": "CrystalShopButton"}, {"wait": 0.5},
            {"tap": "CrystalShopItem_MultiplierBoost"}, {"wait": 5}, {"dump": "boosted"}])");
    ASSERT_EQ(boosted["multiplier"]["temporary"], 3);
    killedAt = first.Now();
    device = first.Kill();
  }
  {
    GameRun second(device, killedAt + 1h);
    const Json again = second.Play(R"([{"frames": 2}, {"dump": "again"}])");
    EXPECT_EQ(again["multiplier"]["temporary"], 3) << "the boost the video paid for was lost";
    // At most the last second before the kill is counted again; time away uses none of it.
    EXPECT_NEAR(again["multiplier"]["timer"].get<double>(),
                boosted["multiplier"]["timer"].get<double>(), 1.2);
    const Json ended = second.Play(R"([{"wait": 400}, {"dump": "ended"}])");
    ASSERT_EQ(ended["multiplier"]["temporary"], 0);
    killedAt = second.Now();
    device = second.Kill();
  }
  GameRun third(device, killedAt + 10s);
  const Json after = third.Play(R"([{"frames": 2}, {"dump": "after"}])");
  EXPECT_EQ(after["multiplier"]["temporary"], 0) << "a boost that ended came back";
}

// A language chosen in the options reloads the game scene in it; a kill in the very frame of the
// choice finds the choice and the progress stored, and the running boost goes on.
TEST(KilledGameTest, ALanguageChosenJustBeforeAKillIsKeptWithTheProgress) {
  std::shared_ptr<Values> device =
      Device(R"({"field_rows":"3,3,3,","field_types":"0,1,0,1,0,1,0,1,0,",)"
             R"("elements":"0,0,0,2,0,1,0,1,3,0,","max_unlocked":"[4,4]","Inanimate":"0",)"
             R"("Life":"200","coins":"7","GDRP":1,"tutorial05":1,"tutorial_complete":1})");
  engine::Clock::TimePoint killedAt{};
  Json before;
  {
    GameRun first(device, Noon());
    EXPECT_EQ(first.Language(), "English");
    before = first.Play(
        R"([{"frames": 3}, {"tap": "CrystalShopButton"}, {"wait": 0.5},
            {"tap": "CrystalShopItem_MultiplierBoost"}, {"tap": "MessageBoxCrystalShop/Close"},
            {"wait": 1}, {"tap": "OptionsButton"}, {"wait": 0.5},
            {"tap": "MessageBoxOptions/ShowLanguages"}, {"wait": 0.5}, {"dump": "before"}])");
    ASSERT_TRUE(Shows(before, "MessageBoxLanguage")) << before["dialogs"].dump();
    ASSERT_EQ(before["multiplier"]["temporary"], 3);
    EXPECT_EQ(before["labels"]["MessageBoxLanguage/Choose_GermanLabel"], "Deutsch");
    first.Play(R"([{"tap": "MessageBoxLanguage/Choose_German"}])");
    killedAt = first.Now();
    device = first.Kill();  // before the scene it asked for is built
  }
  ASSERT_TRUE(device->count("language"));
  EXPECT_EQ(std::get<std::string>(device->at("language")), "German");
  for (const char* key : {"elements", "field_rows", "Life", "coins", "max_unlocked"}) {
    EXPECT_EQ(Json(std::get<std::string>(device->at(key))), before["store"][key]) << key;
  }
  GameRun second(device, killedAt + 5s);
  const Json again = second.Play(R"([{"frames": 2}, {"tap": "OptionsButton"}, {"wait": 0.5},
                                      {"dump": "again"}])");
  EXPECT_EQ(second.Language(), "German");
  EXPECT_EQ(again["labels"]["MessageBoxOptions/Title"], "Einstellungen");
  EXPECT_EQ(again["labels"]["MessageBoxOptions/ShowLanguagesLabel"], "Sprache: Deutsch");
  EXPECT_EQ(again["field"], before["field"]);
  EXPECT_EQ(again["multiplier"]["temporary"], 3) << "the boost was lost with the reload";
  EXPECT_NEAR(again["multiplier"]["timer"].get<double>(),
              before["multiplier"]["timer"].get<double>(), 2.0);
}

// A reward on offer when the game ends (killed, or quit) is offered again at the next start, with
// the same amounts, and once taken it is never offered again. So it is when the language changes
// while it is on screen (the scene reloads at once, then the game is killed).
struct OfferCase {
  std::string name;
  std::string store;               // the progress of the first run
  const char* reach;               // steps that put the offer on screen
  const char* dialog;              // the dialog that offers it
  const char* take;                // the control that takes it in the next run
  bool quit;                       // ended by a quit instead of a kill
  const char* language = nullptr;  // chosen while the offer is on screen
};

void PrintTo(const OfferCase& c, std::ostream* os) {
  *os << c.name;
}

class OfferSurvivesTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferSurvivesTest, IsOfferedAgainOnceAndPaidOnce) {
  const OfferCase& c = GetParam();
  std::shared_ptr<Values> device = Device(c.store);
  Json offered;
  engine::Clock::TimePoint endedAt{};
  {
    GameRun first(device, Noon());
    offered = first.Play(c.reach);
    ASSERT_TRUE(Shows(offered, c.dialog)) << offered["dialogs"].dump();
    if (c.language != nullptr) {
      first.ChooseLanguage(c.language);
      const Json reloaded = first.Play(R"([{"frames": 3}, {"wait": 0.5}, {"dump": "reloaded"}])");
      EXPECT_EQ(first.Language(), c.language);
      EXPECT_TRUE(Shows(reloaded, c.dialog))
          << "the reload lost the offer: " << reloaded["dialogs"].dump();
    }
    endedAt = first.Now();
    if (c.quit) {
      first.Play(R"([{"quit": true}])");
    }
    device = first.Kill();
  }
  Json taken;
  {
    // Back within the minute: nothing new is earned for the time away.
    GameRun second(device, endedAt + 20s);
    const Json again = second.Play(R"([{"frames": 3}, {"wait": 0.5}, {"dump": "again"}])");
    ASSERT_TRUE(Shows(again, c.dialog)) << "the offer was lost: " << again["dialogs"].dump();
    EXPECT_EQ(second.Language(), c.language != nullptr ? c.language : "English");
    // The same amounts (a time warp counts them up again, so its labels are not compared).
    const std::string prefix = std::string(c.dialog) + "/";
    for (const auto& [label, text] : offered["labels"].items()) {
      if (label.rfind(prefix, 0) == 0 && label.find("Amount") != std::string::npos &&
          c.dialog != std::string("MessageBoxTimeWarp")) {
        EXPECT_EQ(again["labels"][label], text) << label;
      }
    }
    const Json before = again["balances"];
    taken = second.Play(std::string(R"([{"wait": 3}, {"tap": ")") + c.take +
                        R"("}, {"wait": 1}, {"dump": "taken"}])");
    EXPECT_FALSE(Shows(taken, c.dialog));
    EXPECT_GT(Balance(taken, "Inanimate") + Balance(taken, "Life"),
              before["Inanimate"].get<double>() + before["Life"].get<double>() + 10.0)
        << "taking the offer paid nothing";
    endedAt = second.Now();
    device = second.Kill();
  }
  GameRun third(device, endedAt + 20s);
  const Json after = third.Play(R"([{"frames": 3}, {"wait": 0.5}, {"dump": "after"}])");
  EXPECT_FALSE(Shows(after, c.dialog)) << "a reward taken was offered again";
  EXPECT_NEAR(Balance(after, "Inanimate"), Balance(taken, "Inanimate"), 2.0);
  EXPECT_NEAR(Balance(after, "Life"), Balance(taken, "Life"), 2.0);
  EXPECT_EQ(Balance(after, "coins"), Balance(taken, "coins"));
}

const char kLevelUpStore[] =
    R"({"field_rows":"3,3,3,","field_types":"0,1,0,1,0,1,0,1,0,",)"
    R"("elements":"0,0,0,0,0,2,0,0,0,0,1,1,1,0,0,","experience":"{\"level\":1,\"experience\":9.0}",)"
    R"("tutorial_complete":1,"GDRP":1})";
const char kTimeWarpStore[] =
    R"({"field_rows":"3,3,3,","field_types":"0,1,0,1,0,1,0,1,0,","tutorial_complete":1,)"
    R"("Inanimate":"100","Life":"0","coins":"3","elements":"0,0,0,2,0,1,0,1,3,0,2,2,0,0,0,0,1,1,0,2,",)"
    R"("GDRP":1})";
const char kLevelUpReach[] =
    R"([{"frames": 2}, {"drag": {"from": [0, 0], "to": [2, 0]}}, {"wait": 0.5},
        {"dump": "offered"}])";
const char kTimeWarpReach[] =
    R"([{"frames": 3}, {"tap": "CoinShopButton"}, {"wait": 0.5},
        {"tap": "CoinShopItem_time_warp_1h"}, {"frames": 6}, {"dump": "offered"}])";

std::vector<OfferCase> Offers() {
  const std::string offline = AwayTwoHours();
  const char* offered = R"([{"frames": 2}, {"dump": "offered"}])";
  const char* video =
      R"([{"ads": {"rewarded": "ready"}}, {"frames": 2}, {"wait": 3},
          {"tap": "MessageBoxOfflineEarnings/ShowAd"}, {"wait": 2}, {"dump": "offered"}])";
  return {
      {"offline_killed", offline, offered, "MessageBoxOfflineEarnings",
       "MessageBoxOfflineEarnings/Give", false},
      {"offline_quit", offline, offered, "MessageBoxOfflineEarnings",
       "MessageBoxOfflineEarnings/Give", true},
      {"offline_killed_during_video", offline, video, "MessageBoxOfflineEarnings",
       "MessageBoxOfflineEarnings/Give", false},
      {"level_up_killed", kLevelUpStore, kLevelUpReach, "MessageBoxLevelUp",
       "MessageBoxLevelUp/ShowInterstitial", false},
      {"level_up_quit", kLevelUpStore, kLevelUpReach, "MessageBoxLevelUp",
       "MessageBoxLevelUp/ShowInterstitial", true},
      {"time_warp_killed", kTimeWarpStore, kTimeWarpReach, "MessageBoxTimeWarp",
       "MessageBoxTimeWarp/Close", false},
      {"time_warp_quit", kTimeWarpStore, kTimeWarpReach, "MessageBoxTimeWarp",
       "MessageBoxTimeWarp/Close", true},
      {"offline_language", offline, offered, "MessageBoxOfflineEarnings",
       "MessageBoxOfflineEarnings/Give", false, "Russian"},
      {"level_up_language", kLevelUpStore, kLevelUpReach, "MessageBoxLevelUp",
       "MessageBoxLevelUp/ShowInterstitial", false, "Japanese"},
      {"time_warp_language", kTimeWarpStore, kTimeWarpReach, "MessageBoxTimeWarp",
       "MessageBoxTimeWarp/Close", false, "SimplifiedChinese"},
  };
}

INSTANTIATE_TEST_SUITE_P(Offers, OfferSurvivesTest, ::testing::ValuesIn(Offers()),
                         [](const ::testing::TestParamInfo<OfferCase>& info) {
                           return info.param.name;
                         });

// ---- The lessons ----

using Cell = std::pair<int, int>;

// The first element on the field, in reading order, that the test looks for.
template <class Wanted>
std::optional<Cell> Find(const Json& dump, Wanted wanted) {
  const Json& rows = dump["field"];
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const Json& e = rows[y][x]["element"];
      if (!e.is_null() && wanted(e, static_cast<int>(x), static_cast<int>(y))) {
        return Cell{static_cast<int>(x), static_cast<int>(y)};
      }
    }
  }
  return std::nullopt;
}

std::string At(const Cell& c) {
  return "[" + std::to_string(c.first) + ", " + std::to_string(c.second) + "]";
}

bool Sent(const Json& dump, const std::string& event) {
  for (const Json& e : dump["analytics"]) {
    if (e["name"] == event) {
      return true;
    }
  }
  return false;
}

// Plays the first lessons as a player does until the merge lesson: taps the chest button full
// and opens each chest it drops. The last dump.
Json PlayToTheMergeLesson(GameRun& run) {
  Json d = run.Play(R"([{"frames": 2}, {"dump": "start"}])");
  for (int chest = 0; chest < 6 && d["tutorial"] != "TutorialStep03"; ++chest) {
    EXPECT_EQ(d["tutorial"], "TutorialStep01");
    std::string taps = "[";
    for (int i = 0; i < 8; ++i) {
      taps += R"({"tap": "ChestButton"}, )";
    }
    d = run.Play(taps + R"({"frames": 2}, {"wait": 1.5}, {"dump": "dropped"}])");
    EXPECT_EQ(d["tutorial"], "TutorialStep02");
    const auto packed = Find(d, [](const Json& e, int, int) { return e["box"] != 0; });
    if (!packed) {
      ADD_FAILURE() << "no chest dropped: " << d["field"].dump();
      return d;
    }
    d = run.Play(R"([{"tapCell": )" + At(*packed) + R"(}, {"wait": 1}, {"dump": "opened"}])");
  }
  return d;
}

// Drags one of two equal unpacked elements onto the other; the dump of the frame it merged in.
Json Merge(GameRun& run, const Json& dump) {
  std::optional<Cell> a;
  std::optional<Cell> b;
  const Json& rows = dump["field"];
  for (size_t y = 0; y < rows.size() && !b; ++y) {
    for (size_t x = 0; x < rows[y].size() && !b; ++x) {
      const Json& e = rows[y][x]["element"];
      if (e.is_null() || e["box"] != 0) {
        continue;
      }
      const Cell here{static_cast<int>(x), static_cast<int>(y)};
      const auto twin = Find(dump, [&](const Json& other, int ox, int oy) {
        return other["box"] == 0 && other["type"] == e["type"] && other["index"] == e["index"] &&
               Cell{ox, oy} != here;
      });
      if (twin) {
        a = here;
        b = twin;
      }
    }
  }
  if (!b) {
    ADD_FAILURE() << "no pair to merge: " << rows.dump();
    return dump;
  }
  return run.Play(R"([{"drag": {"from": )" + At(*a) + R"(, "to": )" + At(*b) +
                  R"(}}, {"dump": "merged"}])");
}

struct LessonCase {
  const char* name;
  // Played once the merge lesson has been reached (or, for a field, as the first thing).
  const char* leave;
  bool toMergeLesson;  // play the first lessons up to the merge lesson before `leave`
  bool quit;           // end with a quit instead of a kill
};

void PrintTo(const LessonCase& c, std::ostream* os) {
  *os << c.name;
}

class LessonsLeftTest : public ::testing::TestWithParam<LessonCase> {};

// A player who leaves during the first lessons, however the game ends (killed in step 2, quit,
// Back to the menu in the merge lesson), meets them again at the next start, on the stored
// field; finishing them then completes the tutorial, with "Tutorial Completed", for good.
TEST_P(LessonsLeftTest, StartAgainOnTheStoredFieldAndCompleteOnce) {
  const LessonCase& c = GetParam();
  std::shared_ptr<Values> device = Device(R"({"GDRP": 1})");
  engine::Clock::TimePoint endedAt{};
  Json before;
  Json left;
  {
    GameRun first(device, Noon());
    if (c.toMergeLesson) {
      ASSERT_EQ(PlayToTheMergeLesson(first)["tutorial"], "TutorialStep03");
    }
    before = first.Play(R"([{"dump": "before"}])");
    left = first.Play(c.leave);
    ASSERT_NE(left["tutorial"], "TutorialIdleState");
    EXPECT_EQ(left["store"]["tutorial_complete"], 0);
    endedAt = first.Now();
    if (c.quit) {
      first.Play(R"([{"quit": true}])");
    }
    device = first.Kill();
  }
  ASSERT_EQ(std::get<int32_t>(device->at("tutorial_complete")), 0);
  {
    GameRun second(device, endedAt + 20s);
    const Json again = second.Play(R"([{"frames": 2}, {"dump": "again"}])");
    EXPECT_EQ(again["tutorial"], "TutorialStep01") << "the lessons did not start again";
    EXPECT_EQ(again["store"]["tutorial_complete"], 0);
    // On the field the player left (the menu shows none: the one before it).
    EXPECT_EQ(again["field"], left["field"].empty() ? before["field"] : left["field"]);
    const Json lesson = PlayToTheMergeLesson(second);
    ASSERT_EQ(lesson["tutorial"], "TutorialStep03");
    const Json merged = Merge(second, lesson);
    EXPECT_TRUE(Sent(merged, "Tutorial Completed"));
    EXPECT_EQ(merged["store"]["tutorial_complete"], 1);
    endedAt = second.Now();
    // Killed right after the frame of the merge: the completion went with it.
    device = second.Kill();
  }
  GameRun third(device, endedAt + 20s);
  const Json after = third.Play(R"([{"frames": 2}, {"dump": "after"}])");
  EXPECT_EQ(after["tutorial"], "TutorialIdleState");
  EXPECT_EQ(after["store"]["tutorial_complete"], 1);
  EXPECT_FALSE(Sent(after, "Tutorial Completed")) << "the tutorial was completed twice";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LessonsLeftTest,
    ::testing::Values(
        LessonCase{"killed_before_a_tap", R"([{"frames": 2}, {"dump": "left"}])", false, false},
        LessonCase{"killed_with_a_chest_to_open",
                   R"([{"frames": 2}, {"tap": "ChestButton"}, {"tap": "ChestButton"},
                       {"tap": "ChestButton"}, {"tap": "ChestButton"}, {"tap": "ChestButton"},
                       {"tap": "ChestButton"}, {"tap": "ChestButton"}, {"tap": "ChestButton"},
                       {"wait": 1.5}, {"dump": "left"}])",
                   false, false},
        LessonCase{"quit_in_the_merge_lesson", R"([{"dump": "left"}])", true, true},
        LessonCase{"back_to_the_menu_in_the_merge_lesson",
                   R"([{"back": true}, {"wait": 0.5}, {"tap": "MessageBoxExit/GoToMainMenu"},
                       {"wait": 1}, {"dump": "left"}])",
                   true, false}),
    [](const ::testing::TestParamInfo<LessonCase>& info) { return std::string(info.param.name); });

// A shop lesson cut short by the game's end (killed or quit in step 4 or 5) starts again at the
// next start's first balance change, instead of waiting for a shop opened and closed without
// buying; a purchase in step 5 ends it for good, even when the game is killed in its frame.
TEST(KilledGameTest, AShopLessonCutShortStartsAgainAndOneCompletedNever) {
  std::shared_ptr<Values> device = Device(
      R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,", "elements": "0,0,0,0,0,",)"
      R"( "max_unlocked": "[4,4]", "Inanimate": "0", "Life": "200", "coins": "0", "GDRP": 1,)"
      R"( "tutorial_complete": 1})");
  const char* toStepFive = R"([{"tap": "CrystalShopButton"}, {"wait": 0.5}, {"dump": "step5"}])";
  engine::Clock::TimePoint endedAt = Noon();
  struct Leave {
    const char* name;
    bool inStepFive;
    bool quit;
  };
  for (const Leave& leave : {Leave{"step4_killed", false, false}, Leave{"step4_quit", false, true},
                             Leave{"step5_killed", true, false}}) {
    SCOPED_TRACE(leave.name);
    {
      GameRun run(device, endedAt + 20s);
      const Json loaded = run.Play(R"([{"frames": 2}, {"dump": "loaded"}])");
      EXPECT_EQ(loaded["tutorial"], "TutorialIdleState");
      EXPECT_NE(loaded["store"].value("tutorial04", 0), 1)
          << "the lesson left last time still blocks it";
      Json d = run.Play(R"([{"wait": 6}, {"dump": "step4"}])");
      ASSERT_EQ(d["tutorial"], "TutorialStep04");
      ASSERT_EQ(d["store"]["tutorial04"], 1);
      if (leave.inStepFive) {
        ASSERT_EQ(run.Play(toStepFive)["tutorial"], "TutorialStep05");
      }
      endedAt = run.Now();
      if (leave.quit) {
        run.Play(R"([{"quit": true}])");
      }
      device = run.Kill();
    }
  }
  {
    GameRun run(device, endedAt + 20s);
    ASSERT_EQ(run.Play(R"([{"frames": 2}, {"wait": 6}, {"dump": "step4"}])")["tutorial"],
              "TutorialStep04");
    ASSERT_EQ(run.Play(toStepFive)["tutorial"], "TutorialStep05");
    const Json bought = run.Play(R"([{"tap": "CrystalShopItem_Inanimate_1"}, {"dump": "bought"}])");
    EXPECT_EQ(bought["store"].value("tutorial05", 0), 1);
    endedAt = run.Now();
    device = run.Kill();
  }
  GameRun after(device, endedAt + 20s);
  const Json d = after.Play(R"([{"frames": 2}, {"wait": 6}, {"dump": "after"}])");
  EXPECT_EQ(d["tutorial"], "TutorialIdleState");
  EXPECT_EQ(d["store"].value("tutorial04", 0), 1);
  EXPECT_EQ(d["store"].value("tutorial05", 0), 1);
}

}  // namespace
