/*
 * Drives the coin balance through its public calls while watching two outputs at once: the bus
 * event for a changed balance and the statistics sink. The fixture installs a sink that copies
 * reports into a vector, and an event log records the raises, so a case can check the number, the
 * announcement and the report separately. A refused change must leave all three as they were. The
 * truncation behind the reported integer is also checked on its own.
 */
#include "game/economy/CoinsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EventLog.h"
#include "game/core/EventManager.h"

using namespace game;

namespace {

using economy_test::EventLog;

// Holds its own copy of the name, because the sink receives a string_view whose storage need not
// outlive the call.
struct SentEvent {
  std::string name;
  StatParameters parameters;
};

class CoinsManagerTest : public ::testing::Test {
 protected:
  CoinsManagerTest() {
    // Installed in the constructor body, when sent exists already although it is declared after
    // coins.
    coins.SetStatSink([this](std::string_view name, StatParameters parameters) {
      sent.push_back({std::string(name), std::move(parameters)});
    });
  }

  // Declared first because coins and log bind to it in their initializers; it is also destroyed
  // after them.
  EventManager bus;
  CoinsManager coins{bus};
  EventLog log{bus, {GameEvent::COINS_VALUE_CHANGED}};
  std::vector<SentEvent> sent;
};

StatParameters Params(const char* category, const char* item, int64_t value, const char* screen) {
  return {{"category", std::string(category)},
          {"item_id", std::string(item)},
          {"screen", std::string(screen)},
          {"value", value}};
}

TEST_F(CoinsManagerTest, StartsAtZeroWithoutRaisingAnything) {
  EXPECT_EQ(coins.Coins(), 0.0);
  EXPECT_TRUE(log.events.empty());
}

TEST_F(CoinsManagerTest, NegativeOrNaNBalancesAreDropped) {
  coins.SetCoins(5);
  // NaN compares false with everything, so a lone "less than zero" test would let it in. The value
  // -0.5 catches a check made after truncation, which would see 0.
  for (double bad : {-1.0, -0.5, std::nan("")}) {
    coins.SetCoins(bad);
    EXPECT_EQ(coins.Coins(), 5.0) << bad;
  }
  EXPECT_EQ(log.Count(GameEvent::COINS_VALUE_CHANGED), 1);
  coins.SetCoins(0);
  EXPECT_EQ(coins.Coins(), 0.0);
  EXPECT_EQ(log.Count(GameEvent::COINS_VALUE_CHANGED), 2);
}

TEST_F(CoinsManagerTest, AddingReportsTheTruncatedAmountWhenACategoryIsGiven) {
  // The balance keeps the fraction while the report carries 2, the amount cut toward zero.
  coins.AddValue(2.9, "level_up", "level_up");
  EXPECT_DOUBLE_EQ(coins.Coins(), 2.9);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "hard_currency");
  EXPECT_EQ(sent[0].parameters, Params("level_up", "level_up", 2, "level_up"));

  coins.AddValue(50, "", "");
  EXPECT_DOUBLE_EQ(coins.Coins(), 52.9);
  EXPECT_EQ(sent.size(), 1u) << "an empty category reports nothing";
  EXPECT_EQ(log.Count(GameEvent::COINS_VALUE_CHANGED), 2);
}

TEST_F(CoinsManagerTest, SubtractingAlwaysReportsMinusTheAmount) {
  coins.SetCoins(10);
  EXPECT_TRUE(coins.SubtractValue(3, "booster", "time_skip1h"));
  // Unlike adding, spending reports even with an empty category. Here 1.5 becomes -1, not -2,
  // since truncation goes toward zero.
  EXPECT_TRUE(coins.SubtractValue(1.5, "", ""));
  EXPECT_DOUBLE_EQ(coins.Coins(), 5.5);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].parameters, Params("booster", "time_skip1h", -3, "shop"));
  EXPECT_EQ(sent[1].parameters, Params("", "", -1, "shop"));
}

TEST_F(CoinsManagerTest, TheWholeBalanceCanBeSpentButNotMore) {
  coins.SetCoins(3);
  EXPECT_TRUE(coins.CanAfford(3));
  EXPECT_FALSE(coins.CanAfford(3.0001));
  EXPECT_FALSE(coins.SubtractValue(3.0001, "booster", "x"));
  EXPECT_FALSE(coins.SubtractValue(std::nan(""), "booster", "x"));
  EXPECT_EQ(coins.Coins(), 3.0);
  EXPECT_TRUE(sent.empty());
  // The single raise comes from SetCoins(3); neither refusal added one.
  EXPECT_EQ(log.Count(GameEvent::COINS_VALUE_CHANGED), 1);

  EXPECT_TRUE(coins.SubtractValue(3, "booster", "x"));
  EXPECT_EQ(coins.Coins(), 0.0);
  EXPECT_EQ(log.Count(GameEvent::COINS_VALUE_CHANGED), 2);
}

// Converting a double outside the int64_t range is undefined in C++, so such amounts must be
// clamped before the cast: 1e30 lies far above the maximum of about 9.2e18.
TEST(CoinsManagerTruncationTest, HoldsHugeAndNaNAmountsInRange) {
  constexpr double kHuge = 1e30;
  EXPECT_EQ(CoinsManager::TruncateToInt64(2.9), 2);
  EXPECT_EQ(CoinsManager::TruncateToInt64(-2.9), -2);
  EXPECT_EQ(CoinsManager::TruncateToInt64(kHuge), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(CoinsManager::TruncateToInt64(-kHuge), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(CoinsManager::TruncateToInt64(std::nan("")), 0);
}

}  // namespace
