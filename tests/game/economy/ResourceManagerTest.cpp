/*
 * Tests the crystal balances of both families inside a composed game scene, along with the
 * earnings for time away. Two signals are told apart throughout: a change delegate per family,
 * counted in changes, and a bus event, recorded in log. Setting a balance runs only the delegate,
 * while adding and spending also raise the event. Offline earnings go through two steps, counting
 * into a separate amount and then applying it to the balance, and only the second step touches
 * what the player owns.
 */
#include "game/economy/ResourceManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../field/IdleGameScene.h"
#include "EventLog.h"
#include "game/core/EventManager.h"

using namespace game;

namespace {

using economy_test::EventLog;

// The numeric values of these two are 0 and 1, which lets them index changes below.
constexpr ElementType kBlue = ElementType::Inanimate;
constexpr ElementType kViolet = ElementType::Life;

// The balances in the game's composition, which finds the store, the bus and the field they
// require; a 3 x 3 field with a profit period of 1 second, on which an unboxed rank-0 element
// earns 1 crystal per second.
class ResourceManagerTest : public ::testing::Test {
 protected:
  // The counters subscribe after the scene has started, so balance changes during start-up are not
  // counted.
  ResourceManagerTest() {
    game.field->BuildEmpty(3, 3);
    game.scene.Start();
    for (ElementType t : {kBlue, kViolet}) {
      resources->GetResourceChangeDelegate(t).Add([this, t] { ++changes[static_cast<int>(t)]; });
    }
  }

  // Puts an element on the next empty cell in reading order.
  void Place(ElementType type, int32_t index, BoxType box = BoxType::NONE) {
    for (auto& row : game.field->rows) {
      for (auto& cell : row) {
        if (cell->element == nullptr) {
          game.Put(cell->position.x, cell->position.y, type, index, box);
          return;
        }
      }
    }
    // Reached only when all nine cells are taken, so an overfull setup fails the test instead of
    // silently earning less.
    ADD_FAILURE() << "the test field is full";
  }
  // Inanimate at 2 crystals per second, Life at 5.
  void PlaceTwoAndFive() {
    for (int i = 0; i < 2; ++i) {
      Place(kBlue, 0);
    }
    for (int i = 0; i < 5; ++i) {
      Place(kViolet, 0);
    }
  }

  // Comes first because log and resources take their pointers from it.
  field_test::IdleGameScene game{1.0f};
  EventLog log{*game.bus, {GameEvent::RESOURCE_VALUE_CHANGED}};
  ResourceManager* resources = game.resources;
  int changes[2] = {0, 0};
};

TEST_F(ResourceManagerTest, KeepsOneRecordPerFamily) {
  EXPECT_EQ(resources->GetResourceIcon(kBlue), GameWorld::kInanimateIcon);
  EXPECT_EQ(resources->GetResourceIcon(kViolet), GameWorld::kLifeIcon);
  EXPECT_EQ(resources->GetResourceValue(kBlue), 0.0);
}

TEST_F(ResourceManagerTest, AddingChangesTheBalanceAndAnnouncesIt) {
  resources->AddResourceValue(kViolet, 12.5);
  EXPECT_EQ(resources->GetResourceValue(kViolet), 12.5);
  EXPECT_EQ(resources->GetResourceValue(kBlue), 0.0);
  EXPECT_EQ(changes[1], 1);
  EXPECT_EQ(changes[0], 0);
  EXPECT_EQ(log.Count(GameEvent::RESOURCE_VALUE_CHANGED), 1);
}

TEST_F(ResourceManagerTest, SettingAsLoadingRunsTheChangeButRaisesNothing) {
  resources->SetResourceValue(kBlue, 7);
  EXPECT_EQ(resources->GetResourceValue(kBlue), 7.0);
  EXPECT_EQ(changes[0], 1);
  EXPECT_TRUE(log.events.empty());
}

TEST_F(ResourceManagerTest, TheWholeBalanceCanBeSpentButNotMore) {
  resources->SetResourceValue(kBlue, 10);
  EXPECT_TRUE(resources->CanAfford(CrystalPrice(10, kBlue)));
  EXPECT_FALSE(resources->CanAfford(CrystalPrice(10.001, kBlue)));
  // The 10 crystals belong to the other family; balances cannot stand in for each other.
  EXPECT_FALSE(resources->CanAfford(CrystalPrice(1, kViolet)));

  EXPECT_FALSE(resources->SubtractResourceValue(kBlue, 10.001));
  EXPECT_FALSE(resources->SubtractResourceValue(kBlue, std::nan("")));
  EXPECT_EQ(resources->GetResourceValue(kBlue), 10.0);
  // This one change is the SetResourceValue above, as refusals do not run the delegate.
  EXPECT_EQ(changes[0], 1);
  EXPECT_TRUE(log.events.empty());

  EXPECT_TRUE(resources->SubtractResourceValue(kBlue, 10));
  EXPECT_EQ(resources->GetResourceValue(kBlue), 0.0);
  EXPECT_EQ(changes[0], 2);
  EXPECT_EQ(log.Count(GameEvent::RESOURCE_VALUE_CHANGED), 1);
}

TEST_F(ResourceManagerTest, PayingAPriceAnnouncesTwiceAndARefusalOnce) {
  // Setting raises no event, so the raises counted below all come from paying.
  resources->SetResourceValue(kViolet, 5);
  // This overload raises once more by itself, whatever the outcome. A payment therefore gives two
  // raises, one from the subtraction and one from here, and a refusal gives one.
  EXPECT_TRUE(resources->SubtractResourceValue(CrystalPrice(3, kViolet)));
  EXPECT_EQ(resources->GetResourceValue(kViolet), 2.0);
  EXPECT_EQ(log.Count(GameEvent::RESOURCE_VALUE_CHANGED), 2);

  EXPECT_FALSE(resources->SubtractResourceValue(CrystalPrice(3, kViolet)));
  EXPECT_EQ(resources->GetResourceValue(kViolet), 2.0);
  EXPECT_EQ(log.Count(GameEvent::RESOURCE_VALUE_CHANGED), 3);
  // The load and the one successful payment; the refusal changed nothing.
  EXPECT_EQ(changes[1], 2);
}

// The factor is the minutes away plus 1, held to 120, and is later multiplied by 30 seconds. So 0
// seconds gives 1, or 30 seconds of income, and 7080 seconds gives 118 + 1 = 119. The cap of 120
// stands for 3600 seconds.
TEST(OfflineMinutesFactorTest, PaysHalfAMinutePerMinuteCappedAtOneHour) {
  struct Case {
    double seconds;
    double factor;
  };
  const Case cases[] = {
      {0, 1.0},
      // 61 s: 2.01666... in single precision, so 60.4999995 seconds of income, not 60.5.
      {61, static_cast<double>(static_cast<float>(61.0 / 60.0 + 1.0))},
      {7080, 119.0},   // 118 minutes
      {7140, 120.0},   // 119 minutes reach the cap
      {10800, 120.0},  // 3 hours
      {100000, 120.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResourceManager::OfflineMinutesFactor(c.seconds), c.factor) << c.seconds;
  }
  // Proves that the rounding to float really shows; the next line proves that it stays tiny.
  EXPECT_NE(ResourceManager::OfflineMinutesFactor(61), 61.0 / 60.0 + 1.0);
  EXPECT_NEAR(ResourceManager::OfflineMinutesFactor(61) * 30.0, 60.5, 1e-6);
}

TEST_F(ResourceManagerTest, OfflineEarningsPayBaseIncomeForTheTimeAway) {
  PlaceTwoAndFive();
  // Boxed elements earn nothing, also while away.
  Place(kBlue, 3, BoxType::CHEST);

  // About 2.01667 × 30 = 60.5 seconds of income, so roughly 121 and 302.5 crystals.
  resources->CountOfflineEarnings(61);
  const double m61 = static_cast<double>(static_cast<float>(61.0 / 60.0 + 1.0));
  EXPECT_DOUBLE_EQ(resources->GetResourceEarningsValue(kBlue), 2.0 * m61 * 30.0);
  EXPECT_DOUBLE_EQ(resources->GetResourceEarningsValue(kViolet), 5.0 * m61 * 30.0);

  // Three hours would give a factor of 181, capped to 120: 2 × 120 × 30 = 7200 and 5 × 120 × 30 =
  // 18000. The exact results also show that a new count replaces the earlier one instead of adding
  // to it.
  resources->CountOfflineEarnings(3 * 3600);
  EXPECT_DOUBLE_EQ(resources->GetResourceEarningsValue(kBlue), 7200.0);
  EXPECT_DOUBLE_EQ(resources->GetResourceEarningsValue(kViolet), 18000.0);
  // Counting neither pays nor announces anything.
  EXPECT_EQ(resources->GetResourceValue(kBlue), 0.0);
  EXPECT_TRUE(log.events.empty());
}

TEST_F(ResourceManagerTest, AFamilyWithoutIncomeEarnsNothingAway) {
  Place(kViolet, 2);
  // Even no time away pays the smallest factor, 1, which is 30 seconds of income.
  resources->CountOfflineEarnings(0);
  EXPECT_EQ(resources->GetResourceEarningsValue(kBlue), 0.0);
  EXPECT_DOUBLE_EQ(resources->GetResourceEarningsValue(kViolet),
                   Element::ProfitOf({kViolet, 2}) * 30.0);
}

TEST_F(ResourceManagerTest, ApplyingOfflineEarningsPaysThemOnceWithoutABusEvent) {
  PlaceTwoAndFive();
  resources->SetResourceValue(kBlue, 100);
  resources->CountOfflineEarnings(100000);
  resources->ApplyOfflineEarnings();
  // The 100 loaded crystals plus 7200 earned.
  EXPECT_DOUBLE_EQ(resources->GetResourceValue(kBlue), 7300.0);
  EXPECT_DOUBLE_EQ(resources->GetResourceValue(kViolet), 18000.0);
  EXPECT_EQ(resources->GetResourceEarningsValue(kBlue), 0.0);
  EXPECT_EQ(resources->GetResourceEarningsValue(kViolet), 0.0);
  // One change from loading and one from applying; the other family was never loaded, so it has
  // only the latter.
  EXPECT_EQ(changes[0], 2);
  EXPECT_EQ(changes[1], 1);
  EXPECT_TRUE(log.events.empty());

  // The first call emptied the counted earnings, so a repeat has nothing left to pay.
  resources->ApplyOfflineEarnings();
  EXPECT_DOUBLE_EQ(resources->GetResourceValue(kBlue), 7300.0);
}

}  // namespace
