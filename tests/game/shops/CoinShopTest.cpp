/*
 * Drives purchases in the coin shop and checks what a purchase touches: the coin balance, the
 * running boosts, the event order, the reported statistics and the pause on interstitials. A
 * purchase through Buy takes the coins first, then applies the boost, announces the item and
 * lastly asks the shop to close; a refused one changes none of these but still pauses the adverts.
 * The fixture wires real managers to one event bus. Tests set a balance, clear the recordings and
 * then buy, so that the recordings hold the purchase alone.
 */
#include "game/shops/CoinShop.h"

#include <gtest/gtest.h>

#include <limits>

#include "../economy/EventLog.h"
#include "../economy/FieldIncome.h"
#include "ShopFixture.h"
#include "engine/core/App.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/shops/Commodity.h"

using namespace game;

namespace {

using economy_test::EventLog;

// The name is fixed and the remaining fields keep their defaults. Where LastCommodity is compared,
// the result needs a named variable, because the check is on the object's address.
Commodity Make(CommodityType type, float price, double value) {
  Commodity c;
  c.name = "good";
  c.type = type;
  c.price = price;
  c.value = value;
  return c;
}

class CoinShopTest : public ::testing::Test {
 protected:
  CoinShopTest() {
    coins.SetStatSink([this](std::string_view, StatParameters parameters) {
      stats.push_back(std::move(parameters));
    });
  }

  void Clear() {
    log.events.clear();
    stats.clear();
  }

  // Members are built in this order: the bus and the tweens must exist before the managers
  // constructed from them, and the managers before the shop.
  engine::App app;
  GameConfig config;
  EventManager bus;
  BoostManager boost{bus, app.tweens()};
  CoinsManager coins{bus};
  CoinShop shop{config, coins, boost, bus, nullptr};
  EventLog log{
      bus,
      {GameEvent::COINS_VALUE_CHANGED, GameEvent::MULTIPLIER_CHANGED, GameEvent::START_TIME_WARP,
       GameEvent::COIN_SHOP_ITEM_PURCHASED, GameEvent::CLOSE_COIN_SHOP}};
  std::vector<StatParameters> stats;
};

TEST_F(CoinShopTest, AMultiplierSetsOrRaisesThePermanentMultiplier) {
  struct Case {
    int32_t constant;
    int32_t temporary;
    double value;
    int32_t expected;
  };
  // A raise adds the good's value to the constant multiplier, so {2, 0, 2.0} gives 4. With {1, 0,
  // 2.0} the total of 1 takes the set path and gives 2 instead of 3. The last row stays at the
  // int32_t maximum, where a plain sum would overflow.
  const Case cases[] = {
      {0, 0, 2.0, 2},  // nothing running: set
      {2, 0, 2.0, 4},  // bought again: raised
      {1, 0, 2.0, 2},  // a total of 1 counts as none
      {0, 3, 2.0, 2},  // a running boost makes the total 3: raised from 0
      {0, 0, 2.5, 2},  // halves round to even
      {0, 0, 3.5, 4},
      {std::numeric_limits<int32_t>::max(), 0, 2.0, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    // The managers are shared by all the cases, so both multipliers and the balance are set anew
    // each time.
    boost.SetConstantMultiplier(c.constant);
    boost.SetTemporaryMultiplier(c.temporary);
    coins.SetCoins(8);
    Clear();
    const Commodity good = Make(CommodityType::MULTIPLIER_FOR_COINS, 8, c.value);
    EXPECT_TRUE(shop.Buy(good, 1));
    EXPECT_EQ(boost.ConstantMultiplier(), c.expected) << c.constant << " " << c.value;
    EXPECT_EQ(coins.Coins(), 0.0) << "the exact price is affordable";
    EXPECT_EQ(shop.LastCommodity(), &good);
    EXPECT_EQ(log.events, (std::vector<GameEvent>{
                              GameEvent::COINS_VALUE_CHANGED, GameEvent::MULTIPLIER_CHANGED,
                              GameEvent::COIN_SHOP_ITEM_PURCHASED, GameEvent::CLOSE_COIN_SHOP}));
  }
}

TEST_F(CoinShopTest, ATimeWarpPaysAndStartsTheWarpReportedByItsHours) {
  coins.SetCoins(10);
  Clear();
  const Commodity warp = Make(CommodityType::TIMEWARP_FOR_COINS, 3, 5400);
  EXPECT_TRUE(shop.Buy(warp, 1));
  EXPECT_EQ(shop.GetCoins(), 7.0);
  EXPECT_DOUBLE_EQ(boost.TimeWarp(), 5400.0);
  EXPECT_EQ(shop.LastCommodity(), &warp);
  EXPECT_EQ(log.events, (std::vector<GameEvent>{
                            GameEvent::COINS_VALUE_CHANGED, GameEvent::START_TIME_WARP,
                            GameEvent::COIN_SHOP_ITEM_PURCHASED, GameEvent::CLOSE_COIN_SHOP}));
  ASSERT_EQ(stats.size(), 1u);
  // 5400 seconds / 3600 give the 1.5 in the item id, and the price of 3 is reported as -3 because
  // the coins are spent.
  const StatParameters expected{{"category", std::string("booster")},
                                {"item_id", std::string("time_skip1.5h")},
                                {"screen", std::string("shop")},
                                {"value", int64_t{-3}}};
  EXPECT_EQ(stats[0], expected);
}

TEST_F(CoinShopTest, AnUnaffordableOrAdvertOnlyGoodChangesNothing) {
  coins.SetCoins(2.5);
  boost.SetConstantMultiplier(2);
  Clear();
  // The first two cost 3 against a balance of 2.5. The advert goods cost 0, so it is their type
  // and not the balance that refuses them.
  const Commodity goods[] = {
      Make(CommodityType::MULTIPLIER_FOR_COINS, 3, 2),
      Make(CommodityType::TIMEWARP_FOR_COINS, 3, 3600),
      Make(CommodityType::MULTIPLIER_FOR_AD, 0, 3),
      Make(CommodityType::BONUS_CHEST_FOR_AD, 0, 0),
  };
  for (const Commodity& good : goods) {
    EXPECT_FALSE(shop.Buy(good, 1)) << static_cast<int>(good.type);
  }
  EXPECT_FALSE(shop.BuyMultiplier(goods[0]));
  EXPECT_FALSE(shop.BuyTimeWarp(goods[1]));
  EXPECT_EQ(coins.Coins(), 2.5);
  EXPECT_EQ(boost.ConstantMultiplier(), 2);
  EXPECT_EQ(boost.TimeWarp(), 0.0);
  EXPECT_EQ(shop.LastCommodity(), nullptr);
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(stats.empty());
}

TEST_F(CoinShopTest, TheKindOperationsDoNotAskTheShopToClose) {
  coins.SetCoins(20);
  Clear();
  EXPECT_TRUE(shop.BuyMultiplier(Make(CommodityType::MULTIPLIER_FOR_COINS, 5, 2)));
  EXPECT_TRUE(shop.BuyTimeWarp(Make(CommodityType::TIMEWARP_FOR_COINS, 5, 60)));
  // Two purchases at 5 coins each take 20 down to 10, and each announces its item; the close
  // request comes from Buy.
  EXPECT_EQ(log.Count(GameEvent::COIN_SHOP_ITEM_PURCHASED), 2);
  EXPECT_EQ(log.Count(GameEvent::CLOSE_COIN_SHOP), 0);
  EXPECT_EQ(coins.Coins(), 10.0);
}

// What the time-warp dialog then pays: base income × the warp's seconds, whatever multipliers
// are running.
TEST(CoinShopTimeWarpTest, AnHourOfWarpIsAnHourOfBaseIncome) {
  EventManager bus;
  economy_test::FieldIncome income{bus};
  income.PlaceTwoAndFive();
  BoostManager boost{bus, income.app.tweens()};
  CoinsManager coins{bus};
  CoinShop shop{income.config, coins, boost, bus, nullptr};
  // Multipliers of 2 and 3 are running, yet the expected sums are 2 * 3600 = 7200 and 5 * 3600 =
  // 18000, so neither enters the warp's payout.
  boost.SetConstantMultiplier(2);
  boost.ActivateTemporaryMultiplier(3, 180.0f);
  coins.SetCoins(5);

  ASSERT_TRUE(shop.Buy(Make(CommodityType::TIMEWARP_FOR_COINS, 5, 3600), 1));
  EXPECT_EQ(income.field.GetProfitPerSecond(ElementType::Inanimate) * boost.TimeWarp(), 7200.0);
  EXPECT_EQ(income.field.GetProfitPerSecond(ElementType::Life) * boost.TimeWarp(), 18000.0);
}

}  // namespace

// Any tap on a row holds interstitials back for 30 seconds, so closing the shop right after
// buying (or failing to buy) shows none.
TEST(CoinShopAdvertsTest, EveryPurchaseTryPausesInterstitialsForThirtySeconds) {
  engine::App app;
  GameConfig config;
  EventManager bus;
  BoostManager boost{bus, app.tweens()};
  CoinsManager coins{bus};
  shops_test::FakeAdverts ads;
  CoinShop shop{config, coins, boost, bus, &ads};
  const Commodity good = Make(CommodityType::MULTIPLIER_FOR_COINS, 8, 2);
  coins.SetCoins(7);
  EXPECT_FALSE(shop.Buy(good, 1));
  EXPECT_EQ(ads.pause, 30.0);
  // Reset, so that the second 30 can only come from the successful purchase.
  ads.pause = 0.0;
  coins.SetCoins(8);
  EXPECT_TRUE(shop.Buy(good, 1));
  EXPECT_EQ(ads.pause, 30.0);
}
