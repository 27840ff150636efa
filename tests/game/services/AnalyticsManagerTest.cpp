/*
 * Checks how game happenings turn into analytics events, by triggering the bus or calling the
 * managers and reading back what the sink recorded. One happening normally yields a pair, Facebook
 * first and Metrica second, which is why the tests index the results by position. Events with
 * parameters carry the player's balances and a prefixed Facebook name, while plain ones go out
 * unchanged. The scene tests mark a starting point with Clear and then look only at later events.
 * Other tests cover the number formatting and the case where analytics is off.
 */
#include "game/services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../field/GameSceneFixture.h"
#include "engine/services/AnalyticsSink.h"
#include "game/core/GameConfig.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/shops/CrystalShop.h"

using namespace game;

namespace {

using engine::AnalyticsEvent;
using engine::AnalyticsParameters;

// Provider names as they appear in the recorded events; the shortened form in SentNames keeps only
// their first letters, F and Y.
constexpr const char* kFacebook = "FacebookAnalyticsProvider";
constexpr const char* kMetrica = "YandexMetricaProvider";

// Never fails by itself: a missing key or an integer value comes back as a marker string, so the
// comparison in the test fails with a readable message. The "<integer>" marker also lets a test
// assert that a value was sent as a number.
std::string Text(const AnalyticsEvent& e, const std::string& key) {
  for (const auto& [k, v] : e.params) {
    if (k == key) {
      const auto* text = std::get_if<std::string>(&v);
      return text != nullptr ? *text : "<integer>";
    }
  }
  return "<missing>";
}

// Gives -999 both for a missing key and for a value sent as text. No test expects that number, so
// either case shows up as a mismatch.
int64_t Integer(const AnalyticsEvent& e, const std::string& key) {
  for (const auto& [k, v] : e.params) {
    if (k == key) {
      const auto* number = std::get_if<int64_t>(&v);
      return number != nullptr ? *number : -999;
    }
  }
  return -999;
}

// Keeps the order in which the parameters were sent, so comparing the result checks order as well
// as presence.
std::vector<std::string> Keys(const AnalyticsEvent& e) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : e.params) {
    keys.push_back(k);
  }
  return keys;
}

// The real game scene composition with analytics switched on by the settings.
class AnalyticsSceneTest : public ::testing::Test {
 protected:
  AnalyticsSceneTest() {
    // Must be set before Start, which composes the scene from this config.
    f.config.analyticsEnabled = true;
    f.Start();
    analytics = &f.scene->container().Get<AnalyticsManager>();
    coins = &f.scene->container().Get<CoinsManager>();
    // Events raised while the scene starts are left out of the first Sent().
    Clear();
  }

  // Only moves the mark; the sink keeps its events.
  void Clear() { seenBefore = f.app.analytics().recordedCount(); }
  // The events since the last Clear.
  std::vector<AnalyticsEvent> Sent() {
    std::vector<AnalyticsEvent> all = f.app.analytics().Recent();
    const uint64_t fresh = f.app.analytics().recordedCount() - seenBefore;
    // The total minus the mark gives the number of new events, which are the last ones in
    // Recent(). Reading does not move the mark, so a test may call Sent() several times and get
    // the same events.
    return {all.end() - static_cast<std::ptrdiff_t>(fresh), all.end()};
  }
  std::vector<std::string> SentNames() {
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : Sent()) {
      names.push_back(e.provider.substr(0, 1) + ":" + e.name);
    }
    return names;
  }

  field_test::GameSceneFixture f;
  AnalyticsManager* analytics = nullptr;
  CoinsManager* coins = nullptr;
  uint64_t seenBefore = 0;
};

}  // namespace

TEST(AnalyticsIntegerDigits, WritesTheExactIntegerPartWithoutExponent) {
  struct Case {
    double value;
    std::string digits;
  };
  // 1e20 lies beyond the 64-bit integer range (about 9.2e18), so a plain integer conversion would
  // not do. Fractions are cut toward zero, -0.4 must not become "-0", and values that are no
  // finite number give "0".
  const Case cases[] = {
      {1e20, "100000000000000000000"},
      {12.9, "12"},
      {-3.7, "-3"},
      {-0.4, "0"},
      {0.0, "0"},
      {9007199254740993.0, "9007199254740992"},  // the double nearest to it
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnalyticsManager::IntegerDigits(c.value), c.digits) << c.value;
  }
  // 1e20 is a one and twenty zeros, 21 digits. The largest finite double has 309, so a buffer for
  // the digits must hold at least that many.
  EXPECT_EQ(AnalyticsManager::IntegerDigits(1e20).size(), 21u);
  EXPECT_EQ(AnalyticsManager::IntegerDigits(1.7976931348623157e308).size(), 309u);
}

TEST(AnalyticsOff, NoProviderHearsAnythingYetCallsWork) {
  engine::MemoryAnalyticsSink sink;
  EventManager bus;
  GameConfig config;
  // Built directly with null collaborators and never initialised, so every call below has to cope
  // without the balance sources.
  AnalyticsManager manager(bus, nullptr, config, nullptr, nullptr, nullptr, nullptr, sink);
  AnalyticsParameters param{{"placement", std::string("X")}};
  manager.SendParamEvent("video_ads_watch", param);
  manager.RegisterEvent("RV");
  manager.RegisterLevelUpEvent();
  manager.NewCell(10);
  bus.TriggerEvent(GameEvent::REWARDED_VIDEO_SUCCESS);
  EXPECT_EQ(sink.recordedCount(), 0u);
  // The one parameter passed in plus three balances. Callers see the same additions whether or not
  // anything is sent.
  EXPECT_EQ(param.size(), 4u);  // the balances were still added
}

TEST_F(AnalyticsSceneTest, ParameterEventsReachBothProvidersUnderTheirNamesWithBalances) {
  // Values chosen to show the format of each balance: coins go out as an integer, 12.9 becoming
  // 12, and the two resources as text, since 1e20 would not fit an integer and 2.5 becomes "2".
  f.resources->SetResourceValue(ElementType::Inanimate, 1e20);
  f.resources->SetResourceValue(ElementType::Life, 2.5);
  coins->SetCoins(12.9);
  AnalyticsParameters param{{"placement", std::string("LEVEL_UP")},
                            {"result", std::string("watched")},
                            {"ad_type", std::string("rewarded")}};
  analytics->SendParamEvent("video_ads_watch", param);

  // The caller's map carries the balances afterwards.
  EXPECT_EQ(param.size(), 6u);
  const std::vector<AnalyticsEvent> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].provider, kFacebook);
  EXPECT_EQ(sent[0].name, "fb_mobile_video_ads_watch");
  EXPECT_EQ(sent[1].provider, kMetrica);
  EXPECT_EQ(sent[1].name, "video_ads_watch");
  for (const AnalyticsEvent& e : sent) {
    EXPECT_EQ(Keys(e), (std::vector<std::string>{"placement", "result", "ad_type", "balance_hard",
                                                 "balance_soft_blue", "balance_soft_violet"}));
    EXPECT_EQ(Integer(e, "balance_hard"), 12);
    EXPECT_EQ(Text(e, "balance_soft_blue"), "100000000000000000000");
    EXPECT_EQ(Text(e, "balance_soft_violet"), "2");
  }
}

TEST_F(AnalyticsSceneTest, LevelUpUsesEachServicesOwnEvent) {
  auto& experience = f.scene->container().Get<ExperienceManager>();
  f.bus->TriggerEvent(GameEvent::LEVEL_UP);
  const std::vector<AnalyticsEvent> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  const std::string level = std::to_string(experience.Level());
  EXPECT_EQ(sent[0].name, "fb_mobile_level_achieved");
  // The exact key list also shows that level events carry no balances. Each service has its own
  // event name and key, and both send the level as text.
  EXPECT_EQ(Keys(sent[0]), std::vector<std::string>{"fb_level"});
  EXPECT_EQ(Text(sent[0], "fb_level"), level);
  EXPECT_EQ(sent[1].name, "LevelUp");
  EXPECT_EQ(Keys(sent[1]), std::vector<std::string>{"Level"});
  EXPECT_EQ(Text(sent[1], "Level"), level);
}

TEST_F(AnalyticsSceneTest, AnInanimateUnlockSendsProgressionThenItemUnlock) {
  Element& e = f.Place(0, 0, ElementType::Inanimate, 2);
  // Places the record at the element's present index, so evolving from 2 to 3 passes it and counts
  // as an unlock. The event reports the new index.
  f.SetMaxUnlocked(ElementType::Inanimate, 2);
  e.Evolution();
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"F:Progression 3", "Y:Progression 3",
                                                   "F:fb_mobile_item_unlock", "Y:item_unlock"}));
  // Copied, because Sent() returns a temporary vector and a reference into it would dangle after
  // this line.
  const AnalyticsEvent unlock = Sent().back();
  EXPECT_EQ(Text(unlock, "item_rank"), "3");
  EXPECT_EQ(Text(unlock, "item_category"), "energy");
}

TEST_F(AnalyticsSceneTest, ALifeUnlockSendsNoProgression) {
  Element& e = f.Place(1, 0, ElementType::Life, 0);
  // The same setup for Life, one step from 0 to 1. Only the item event follows, as the progression
  // event belongs to Inanimate elements.
  f.SetMaxUnlocked(ElementType::Life, 0);
  e.Evolution();
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"F:fb_mobile_item_unlock", "Y:item_unlock"}));
  EXPECT_EQ(Text(Sent().back(), "item_category"), "plant");
  EXPECT_EQ(Text(Sent().back(), "item_rank"), "1");
}

TEST_F(AnalyticsSceneTest, BusEventsBecomeTheirPlainEvents) {
  struct Case {
    GameEvent event;
    std::string name;
  };
  const Case cases[] = {
      {GameEvent::REWARDED_VIDEO_NEED_SHOW, "RV_N"},
      {GameEvent::INTERSTITIAL_NEED_SHOW, "FS_N"},
      {GameEvent::REWARDED_VIDEO_SUCCESS, "RV"},
      {GameEvent::INTERSTITIAL_SHOWN, "FS"},
      {GameEvent::BANNER_SHOWN, "Banner"},
      {GameEvent::TUTORIAL_COMPLETED, "Tutorial Completed"},
      {GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED, "Chest Purchased"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh mark, so the expected count is always the pair from this one
    // trigger.
    Clear();
    f.bus->TriggerEvent(c.event);
    const std::vector<AnalyticsEvent> sent = Sent();
    ASSERT_EQ(sent.size(), 2u) << c.name;
    EXPECT_EQ(sent[0].name, c.name);  // no prefix without parameters
    EXPECT_EQ(sent[1].name, c.name);
    EXPECT_TRUE(sent[0].params.empty());
  }
}

TEST_F(AnalyticsSceneTest, ANewOrdinaryCellSendsBuyTileThenTileUnlockWithTheNewCount) {
  f.field->NewCell(false);
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"F:Buy tile", "Y:Buy tile",
                                                   "F:fb_mobile_tile_unlock", "Y:tile_unlock"}));
  // Read after the cell was added, so the number reported must already include the new cell.
  EXPECT_EQ(Text(Sent().back(), "tile_number"), std::to_string(f.field->GetNumberOfCells()));

  Clear();
  f.field->NewCell(true);  // a pay cell is no tile unlock
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"F:Buy tile", "Y:Buy tile"}));
}

TEST_F(AnalyticsSceneTest, CoinMovementsWithACategoryAreHardCurrency) {
  // The numbers trace as follows: 2.9 is reported as value 2 and balance 2; the silent 50 brings
  // the coins to 52.9; subtracting 10.5 leaves 42.4, reported as value -10 and balance 42. Cutting
  // happens only in the report, so the fractions stay in the real balance.
  coins->AddValue(2.9, "level_up", "level_up_2x");
  coins->AddValue(50, "", "");  // no category: not reported
  ASSERT_TRUE(coins->SubtractValue(10.5, "booster", "x2"));
  const std::vector<AnalyticsEvent> sent = Sent();
  // Two reported movements times two providers. Indexes 1 and 3 are therefore the Metrica events
  // of the first and the second movement.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].name, "fb_mobile_hard_currency");
  EXPECT_EQ(Keys(sent[1]),
            (std::vector<std::string>{"category", "item_id", "screen", "value", "balance_hard",
                                      "balance_soft_blue", "balance_soft_violet"}));
  EXPECT_EQ(Text(sent[1], "screen"), "level_up");
  EXPECT_EQ(Integer(sent[1], "value"), 2);
  EXPECT_EQ(Integer(sent[1], "balance_hard"), 2);  // the balance after the movement
  EXPECT_EQ(Text(sent[3], "screen"), "shop");
  EXPECT_EQ(Integer(sent[3], "value"), -10);
  EXPECT_EQ(Integer(sent[3], "balance_hard"), 42);
}

TEST_F(AnalyticsSceneTest, ABoughtCellIsSoftCurrency) {
  auto& shop = f.scene->container().Get<CrystalShop>();
  // Read before the purchase, because afterwards the shop would quote the price of the following
  // cell.
  const CrystalPrice price = shop.GetNextCellPrice();
  // One more than the price, so the purchase cannot fail for lack of the resource.
  f.resources->SetResourceValue(price.type, price.value + 1.0);
  ASSERT_TRUE(shop.BuyCell(false));
  const std::vector<AnalyticsEvent> sent = Sent();
  ASSERT_FALSE(sent.empty());
  // The purchase also creates a cell, which sends its own events. The currency report comes last,
  // so its item_id contains the count with the new cell.
  const AnalyticsEvent& last = sent.back();
  EXPECT_EQ(last.name, "soft_currency");
  EXPECT_EQ(Text(last, "category"), "tiles");
  EXPECT_EQ(Text(last, "item_id"), "tiles_" + std::to_string(f.field->GetNumberOfCells()));
  EXPECT_EQ(Text(last, "value"), CrystalShop::PriceStatValue(price.value));
  // Only the type is checked: the coin balance is sent as an integer, while the price is sent as
  // text.
  EXPECT_EQ(Text(last, "balance_hard"), "<integer>");
}

TEST(AnalyticsSettingsTest, WithAnalyticsOffTheGameSendsNothingYetEveryCallerWorks) {
  // Uses the scene fixture directly, because AnalyticsSceneTest switches analytics on in its
  // constructor, before a test body could turn it off.
  field_test::GameSceneFixture f;
  f.config.analyticsEnabled = false;
  f.Start();
  auto& analytics = f.scene->container().Get<AnalyticsManager>();
  EXPECT_FALSE(analytics.initialised());
  Element& e = f.Place(0, 0, ElementType::Inanimate, 0);
  f.SetMaxUnlocked(ElementType::Inanimate, 0);
  e.Evolution();
  f.field->NewCell(false);
  f.scene->container().Get<CoinsManager>().AddValue(3, "level_up", "level_up");
  f.bus->TriggerEvent(GameEvent::LEVEL_UP);
  EXPECT_EQ(f.app.analytics().recordedCount(), 0u);
  // The game action itself still took effect, with the element evolving from 0 to 1.
  EXPECT_EQ(e.Index(), 1);
}
