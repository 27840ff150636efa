/*
 * Checks the cross-promotion in three layers: parsing the line-based configuration text, judging
 * package ids, and raising promotions in a running game scene. In the scene cases a parsed text
 * sets which levels, elements and days count; a level-up, an unlock or a day check may then set
 * needPromo, which the next spawned chest uses up. The app's store keeps the shown flag, the first
 * launch and the passed days between calls, so some cases rewrite it to control the outcome.
 */
#include "game/services/WidgetSorter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../field/GameSceneFixture.h"
#include "engine/services/Clock.h"
#include "game/core/PackedDate.h"
#include "game/economy/ExperienceManager.h"

using namespace game;

namespace {

using Info = WidgetSorter::WidgetSorterInfo;

// Flattens each game to "name|id", so a whole list compares in one expectation and a failure
// prints readable text.
std::vector<std::string> GameIds(const WidgetSorter::ParsedConfig& c) {
  std::vector<std::string> ids;
  for (const auto& g : c.games) {
    ids.push_back(g.gameName + "|" + g.gameId);
  }
  return ids;
}

}  // namespace

TEST(WidgetSorterParse, ReadsTheDefaultText) {
  const WidgetSorter sorter;
  const WidgetSorter::ParsedConfig c = WidgetSorter::Parse(sorter.defConfig);
  EXPECT_FALSE(c.info.crossPromoEnable);
  EXPECT_EQ(c.info.levels, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(c.info.elements, (std::vector<std::string>{"lava", "rain", "water", "cloud", "weeds"}));
  EXPECT_EQ(c.info.days, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(GameIds(c), std::vector<std::string>{"parvenna|kestrova.parvenna"});
}

TEST(WidgetSorterParse, LinesKeysAndValues) {
  struct Case {
    const char* text;
    bool on;
    std::vector<int32_t> levels;
    std::vector<std::string> games;
  };
  // A bad number or switch value ends the parse and keeps what earlier lines set: "levels 2,x"
  // leaves levels at {1}, not {2}. 2147483648 is one above the int32_t maximum and counts as bad,
  // while -2147483648 just fits. A game line without exactly one comma is merely skipped, so in
  // the last row the fourth line is still read, trimmed and lower-cased to "b|c.d".
  const Case cases[] = {
      {"CROSS_PROMO_ENABLE TRUE", true, {}, {}},  // keys and switches in capitals
      {"cross_promo_enable_x true\nlevels  7 , 8 ", true, {7, 8}, {}},  // keys match by prefix
      {"# cross_promo_enable true", false, {}, {}},  // a comment, whatever follows
      {"  # levels 4", false, {}, {}},  // trimmed only after the comment test: a key "#"
      {"cross_promo_enable\ttrue", false, {}, {}},  // no space: no key
      {"levels 1\nlevels 5", false, {5}, {}},       // a later line replaces
      {"levels 1\r\ncross_promo_enable true\r\n", true, {1}, {}},
      {"levels 1\nlevels 2,x\ncross_promo_enable true", false, {1}, {}},  // stops at the bad line
      {"cross_promo_enable true\ncross_promo_enable maybe\nlevels 3", true, {}, {}},
      {"levels 2147483648", false, {}, {}},
      {"levels -2147483648, +4", false, {INT32_MIN, 4}, {}},
      {"game A, b.c\ngame One\ngame x, y, z\ngame  B ,  C.D ", false, {}, {"a|b.c", "b|c.d"}},
  };
  for (const Case& c : cases) {
    const WidgetSorter::ParsedConfig p = WidgetSorter::Parse(c.text);
    EXPECT_EQ(p.info.crossPromoEnable, c.on) << c.text;
    EXPECT_EQ(p.info.levels, c.levels) << c.text;
    EXPECT_EQ(GameIds(p), c.games) << c.text;
  }
}

TEST(WidgetSorterParse, TakesAnyBytesWithoutFailing) {
  std::string megabyteLine(1 << 20, 'a');
  megabyteLine[100] = ' ';
  // The explicit length of 49 carries the text past its NUL bytes; without it the string would end
  // at "levels 1".
  std::string nulBytes("levels 1\0,2\ngame a\0b, c.d\ncross_promo_enable true", 49);
  std::string noFeeds;
  for (int i = 0; i < 20000; ++i) {
    noFeeds += "days 1,2,3 ";
  }
  const std::string texts[] = {
      megabyteLine, nulBytes, noFeeds, std::string(1, '\0'), std::string("\xff\xfe levels", 9),
      "",           "\n\n\n", "game ,"};
  for (const std::string& t : texts) {
    const WidgetSorter::ParsedConfig p = WidgetSorter::Parse(t);
    EXPECT_FALSE(p.info.crossPromoEnable && t.size() < 2);
  }
  // The NUL inside "1\0" is not a number: parsing stops there, before the switch.
  EXPECT_FALSE(WidgetSorter::Parse(nulBytes).info.crossPromoEnable);
  EXPECT_TRUE(WidgetSorter::Parse(noFeeds).info.days.empty());  // one line, "3 days 1" is no number
}

TEST(WidgetSorterPackageId, OnlyWellFormedIdentifiersAreOpened) {
  struct Case {
    std::string id;
    bool ok;
  };
  // An accepted id has at least two parts split by dots, each starting with a letter, and at most
  // 255 characters: "a." plus 253 letters is the longest that passes.
  const Case cases[] = {
      {"kestrova.parvenna", true},
      {"com.studio.game_2", true},
      {"a.b", true},
      {"single", false},
      {"", false},
      {"a..b", false},
      {".a.b", false},
      {"a.b.", false},
      {"a.1b", false},
      {"a._b", false},
      {"a.b/../../x", false},
      {"a.b&x=1", false},
      {"a.b c", false},
      {"a." + std::string(253, 'b'), true},
      {"a." + std::string(254, 'b'), false},  // 256 characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WidgetSorter::IsPackageId(c.id), c.ok) << c.id;
  }
}

namespace {

// The game scene with the cross-promotion on in the settings and a configuration given by text
// (no download).
class WidgetSorterSceneTest : public ::testing::Test {
 protected:
  WidgetSorterSceneTest() {
    f.config.crossPromoEnable = true;
    f.config.serverURL = "";  // the offline network refuses it: the text comes from the test
    // The app owns the clock through the unique_ptr; the raw pointer stays in the fixture so that
    // cases can move time. The local hides the member of the same name, hence this->clock.
    auto* clock = new engine::FakeClock(Moment("2026-01-01T12:00:00Z"));
    this->clock = clock;
    f.app.SetClock(std::unique_ptr<engine::Clock>(clock));
    sorter = &f.scene->CreateObject("WidgetSorter").AddComponent<WidgetSorter>();
    f.catalogue->widgetSorter = sorter;
    f.gameManager->widgetSorter = sorter;
    f.Start();
    f.app.Step(field_test::kFrame);
  }

  static engine::Clock::TimePoint Moment(const char* text) {
    engine::Clock::TimePoint t{};
    engine::ParseIso8601(text, t);
    return t;
  }

  // Returns how many of the given raises passed. needPromo is cleared before each one, since a
  // flag left from an earlier raise would be counted again.
  int Promotions(int raises) {
    int n = 0;
    for (int i = 0; i < raises; ++i) {
      sorter->needPromo = false;
      sorter->ShowCrossPromo();
      n += sorter->needPromo ? 1 : 0;
    }
    return n;
  }

  field_test::GameSceneFixture f;
  engine::FakeClock* clock = nullptr;
  WidgetSorter* sorter = nullptr;
};

}  // namespace

TEST_F(WidgetSorterSceneTest, NoTriggerCountsWhileTheTextKeepsTheFeatureOff) {
  sorter->ParceCrossPromoConfig("cross_promo_enable false\nlevels 1,2,3\ndays 0");
  f.bus->TriggerEvent(GameEvent::LEVEL_UP);
  clock->Advance(std::chrono::hours(24 * 5));
  sorter->CheckDays();
  EXPECT_FALSE(sorter->needPromo);
  // The shown flag is untouched too, so a refused trigger does not use up the certain first
  // promotion.
  EXPECT_EQ(f.app.store().GetInt(WidgetSorter::kDidShowKey, 0), 0);
}

TEST_F(WidgetSorterSceneTest, ALevelInTheListRaisesAPromotion) {
  auto& experience = f.scene->container().Get<ExperienceManager>();
  sorter->ParceCrossPromoConfig("cross_promo_enable true\nlevels 1, 2, 3");
  ASSERT_EQ(experience.Level(), 1);
  f.bus->TriggerEvent(GameEvent::LEVEL_UP);
  EXPECT_TRUE(sorter->needPromo);
  // The flag is stored with the first promotion; from then on a raise is left to chance.
  EXPECT_EQ(f.app.store().GetInt(WidgetSorter::kDidShowKey, 0), 1);
}

TEST_F(WidgetSorterSceneTest, AnElementInTheListRaisesAPromotionWhenUnlocked) {
  // The catalogue writes its keys with capitals; the text's names are lower-cased.
  const std::string key = f.catalogue->GetElementData({ElementType::Inanimate, 1})->key;
  ASSERT_NE(key.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
  sorter->ParceCrossPromoConfig("cross_promo_enable true\nelements nothing, " + key);
  // Puts the type back to 0 before each catalogue call, so that unlocking 1 below is a step up and
  // not a fall from 2.
  f.SetMaxUnlocked(ElementType::Inanimate, 0);
  f.catalogue->SetMaxUnlocked({ElementType::Inanimate, 2});  // another element: nothing
  EXPECT_FALSE(sorter->needPromo);
  f.SetMaxUnlocked(ElementType::Inanimate, 0);
  f.catalogue->SetMaxUnlocked({ElementType::Inanimate, 1});
  EXPECT_TRUE(sorter->needPromo);
}

TEST_F(WidgetSorterSceneTest, AfterTheFirstPromotionOnlyTwoInAHundredPass) {
  sorter->ParceCrossPromoConfig("cross_promo_enable true");
  EXPECT_EQ(Promotions(1), 1);
  const int later = Promotions(2000);
  // 2000 raises at 2 in 100 give 40 on average with a spread of about 6, so these bounds leave
  // ample room for random draws.
  EXPECT_GT(later, 10);  // about 40
  EXPECT_LT(later, 100);
}

TEST_F(WidgetSorterSceneTest, DayMarksPassOnceEachAfterTheirDaysOfCalendarTime) {
  sorter->ParceCrossPromoConfig("cross_promo_enable true\ndays 1,2,3");
  sorter->CheckDays();  // records the first launch
  const std::string first = f.app.store().GetString(WidgetSorter::kTimeOfPlayKey);
  ASSERT_EQ(first, PackedDate::ToText(PackedDate::Pack(clock->Now())));
  // The packed value of this date is negative, so the sign has to survive storing and reading
  // back.
  EXPECT_EQ(first.front(), '-');

  clock->Advance(std::chrono::hours(24));  // exactly one day: not yet more than a day
  sorter->CheckDays();
  EXPECT_FALSE(sorter->needPromo);
  // Now 72 hours and one second after the first launch, so the marks for 1, 2 and 3 days all pass
  // in this single check.
  clock->Advance(std::chrono::hours(48) + std::chrono::seconds(1));
  sorter->CheckDays();
  EXPECT_TRUE(sorter->needPromo);
  EXPECT_EQ(f.app.store().GetString(WidgetSorter::kDayCheckKey), "[1,2,3]");
  EXPECT_EQ(f.app.store().GetString(WidgetSorter::kTimeOfPlayKey), first);

  // With the shown flag back at 0 a raise would be certain, so a flag that stays false proves the
  // stored days were skipped, not that chance refused them.
  sorter->needPromo = false;
  f.app.store().SetInt(WidgetSorter::kDidShowKey, 0);  // a fresh first promotion would pass
  sorter->CheckDays();
  EXPECT_FALSE(sorter->needPromo);
}

TEST_F(WidgetSorterSceneTest, MalformedStoredValuesStopTheCheckAndStayAsTheyAre) {
  sorter->ParceCrossPromoConfig("cross_promo_enable true\ndays 1");
  struct Case {
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {WidgetSorter::kTimeOfPlayKey, "yesterday"}, {WidgetSorter::kTimeOfPlayKey, "12.5"},
      {WidgetSorter::kDayCheckKey, "[1,"},         {WidgetSorter::kDayCheckKey, "{\"a\":1}"},
      {WidgetSorter::kDayCheckKey, "[\"1\"]"},     {WidgetSorter::kDayCheckKey, "[4294967296]"},
  };
  for (const Case& c : cases) {
    // Clears the first launch, the passed days and the shown flag, so a promotion would be certain
    // in each case if the bad value were accepted.
    f.app.store().DeleteAll();
    clock->Set(Moment("2026-01-01T12:00:00Z"));
    sorter->CheckDays();
    clock->Advance(std::chrono::hours(48));
    // Written after the first check has recorded a launch, so just this one value is bad. After 48
    // hours the 1-day mark is due, and only the unreadable value holds it back. 4294967296 is
    // 2^32, too large for a 32-bit day.
    f.app.store().SetString(c.key, c.value);
    sorter->needPromo = false;
    sorter->CheckDays();
    EXPECT_FALSE(sorter->needPromo) << c.key << " " << c.value;
    EXPECT_EQ(f.app.store().GetString(c.key), c.value);
  }
}

TEST_F(WidgetSorterSceneTest, TheNextSpawnedChestTakesThePromotion) {
  sorter->ParceCrossPromoConfig("cross_promo_enable true");
  sorter->ShowCrossPromo();
  // A plain chest is requested; the waiting promotion changes its box type and is cleared, so the
  // second chest is not changed.
  ASSERT_TRUE(f.gameManager->NewElement(std::nullopt, BoxType::CHEST));
  EXPECT_EQ(f.gameManager->lastCreatedElement->Box(), BoxType::CROSS_PROMO_CHEST);
  EXPECT_FALSE(sorter->needPromo);
  ASSERT_TRUE(f.gameManager->NewElement(std::nullopt, BoxType::CHEST));
  EXPECT_NE(f.gameManager->lastCreatedElement->Box(), BoxType::CROSS_PROMO_CHEST);
}

TEST_F(WidgetSorterSceneTest, GameIdIsTheFirstGameOrEmpty) {
  // Empty even though the default text names a game: the id comes from the text parsed into the
  // sorter.
  EXPECT_EQ(sorter->GetGameId(), "");
  sorter->ParceCrossPromoConfig("game One, First.Id\ngame Two, second.id");
  EXPECT_EQ(sorter->GetGameId(), "first.id");
}
