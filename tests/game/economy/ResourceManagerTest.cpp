/*
 * Exercises the crystal balances and the income for time away on a ResourceManager that runs in a
 * real scene. The fixture binds an event bus and a small field into the scene's container, and
 * tests place elements on that field to give the manager a known income. Two observers watch the
 * same operations: a log of RESOURCE_VALUE_CHANGED on the bus and counters fed by the manager's
 * change delegates. Comparing them separates operations that announce a change on the bus from
 * those that run the delegate alone.
 */
#include "game/economy/ResourceManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "EventLog.h"
#include "FieldIncome.h"
#include "engine/core/Scene.h"
#include "game/core/EventManager.h"

namespace {

using economy_test::EventLog;
using economy_test::FieldIncome;

constexpr ElementType kBlue = ElementType::Inanimate;
constexpr ElementType kViolet = ElementType::Life;

class ResourceManagerTest : public ::testing::Test {
 protected:
  ResourceManagerTest() {
    scene.container().BindInstance<EventManager>(bus);
    scene.container().BindInstance<FieldData>(income.field);
    resources = &scene.CreateObject("Resources").AddComponent<ResourceManager>();
    resources->resources.push_back(std::make_unique<Resource>(kBlue, "crystal_blue"));
    resources->resources.push_back(std::make_unique<Resource>(kViolet, "crystal_violet"));
    scene.Start();
    for (ElementType t : {kBlue, kViolet}) {
      // The enum value picks the counter: changes[0] belongs to kBlue and changes[1] to kViolet.
      resources->GetResourceChangeDelegate(t).Add([this, t] { ++changes[static_cast<int>(t)]; });
    }
  }

  // The order of these members matters: income takes the bus and scene takes income.app.
  // Destruction runs in reverse, so the scene goes before the app and the field it refers to.
  EventManager bus;
  FieldIncome income{bus};
  engine::Scene scene{income.app, 1, "test"};
  EventLog log{bus, {GameEvent::RESOURCE_VALUE_CHANGED}};
  ResourceManager* resources = nullptr;
  int changes[2] = {0, 0};
};

TEST_F(ResourceManagerTest, KeepsOneRecordPerFamily) {
  EXPECT_EQ(resources->GetResourceIcon(kBlue), "crystal_blue");
  EXPECT_EQ(resources->GetResourceIcon(kViolet), "crystal_violet");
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
  EXPECT_FALSE(resources->CanAfford(CrystalPrice(1, kViolet)));

  EXPECT_FALSE(resources->SubtractResourceValue(kBlue, 10.001));
  // Comparisons with NaN are false, so a guard written as balance < amount would let NaN through
  // and spoil the balance; it has to be refused like an amount that is too large.
  EXPECT_FALSE(resources->SubtractResourceValue(kBlue, std::nan("")));
  EXPECT_EQ(resources->GetResourceValue(kBlue), 10.0);
  EXPECT_EQ(changes[0], 1);
  EXPECT_TRUE(log.events.empty());

  EXPECT_TRUE(resources->SubtractResourceValue(kBlue, 10));
  EXPECT_EQ(resources->GetResourceValue(kBlue), 0.0);
  EXPECT_EQ(changes[0], 2);
  EXPECT_EQ(log.Count(GameEvent::RESOURCE_VALUE_CHANGED), 1);
}

TEST_F(ResourceManagerTest, PayingAPriceAnnouncesTwiceAndARefusalOnce) {
  resources->SetResourceValue(kViolet, 5);
  EXPECT_TRUE(resources->SubtractResourceValue(CrystalPrice(3, kViolet)));
  EXPECT_EQ(resources->GetResourceValue(kViolet), 2.0);
  EXPECT_EQ(log.Count(GameEvent::RESOURCE_VALUE_CHANGED), 2);

  // With 2 left, a price of 3 is refused, yet this overload raises the bus event once more (2 + 1
  // = 3). The delegate stays at 2 runs: one for setting the balance, one for the payment.
  EXPECT_FALSE(resources->SubtractResourceValue(CrystalPrice(3, kViolet)));
  EXPECT_EQ(resources->GetResourceValue(kViolet), 2.0);
  EXPECT_EQ(log.Count(GameEvent::RESOURCE_VALUE_CHANGED), 3);
  EXPECT_EQ(changes[1], 2);
}

TEST(OfflineMinutesFactorTest, PaysHalfAMinutePerMinuteCappedAtOneHour) {
  struct Case {
    double seconds;
    double factor;
  };
  // The factor is minutes away plus one, capped at 120, and is paid at 30 seconds of income per
  // unit: 7080 s give 118 + 1 = 119, 7140 s give 119 + 1 = 120, and 120 units make up the hour of
  // the cap.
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
  EXPECT_NE(ResourceManager::OfflineMinutesFactor(61), 61.0 / 60.0 + 1.0);
  EXPECT_NEAR(ResourceManager::OfflineMinutesFactor(61) * 30.0, 60.5, 1e-6);
}

TEST_F(ResourceManagerTest, OfflineEarningsPayBaseIncomeForTheTimeAway) {
  income.PlaceTwoAndFive();
  // Boxed elements earn nothing, also while away.
  income.Place(kBlue, 3, BoxType::CHEST);

  resources->CountOfflineEarnings(61);
  const double m61 = static_cast<double>(static_cast<float>(61.0 / 60.0 + 1.0));
  EXPECT_DOUBLE_EQ(resources->GetResourceEarningsValue(kBlue), 2.0 * m61 * 30.0);
  EXPECT_DOUBLE_EQ(resources->GetResourceEarningsValue(kViolet), 5.0 * m61 * 30.0);

  // 180 minutes hit the cap of 120, so 2 per second pays 2 * 120 * 30 = 7200 and 5 per second
  // 18000. The count replaces the one made for 61 seconds instead of adding to it.
  resources->CountOfflineEarnings(3 * 3600);
  EXPECT_DOUBLE_EQ(resources->GetResourceEarningsValue(kBlue), 7200.0);
  EXPECT_DOUBLE_EQ(resources->GetResourceEarningsValue(kViolet), 18000.0);
  // Counting neither pays nor announces anything.
  EXPECT_EQ(resources->GetResourceValue(kBlue), 0.0);
  EXPECT_TRUE(log.events.empty());
}

TEST_F(ResourceManagerTest, AFamilyWithoutIncomeEarnsNothingAway) {
  income.Place(kViolet, 2);
  // No time away still gives a factor of 1, which is 30 seconds of income.
  resources->CountOfflineEarnings(0);
  EXPECT_EQ(resources->GetResourceEarningsValue(kBlue), 0.0);
  EXPECT_DOUBLE_EQ(resources->GetResourceEarningsValue(kViolet),
                   Element::ProfitOf({kViolet, 2}) * 30.0);
}

TEST_F(ResourceManagerTest, ApplyingOfflineEarningsPaysThemOnceWithoutABusEvent) {
  income.PlaceTwoAndFive();
  resources->SetResourceValue(kBlue, 100);
  resources->CountOfflineEarnings(100000);
  resources->ApplyOfflineEarnings();
  // The 100 already held plus the capped 7200. Applying also resets the counted earnings to zero,
  // which is why a second call below pays nothing.
  EXPECT_DOUBLE_EQ(resources->GetResourceValue(kBlue), 7300.0);
  EXPECT_DOUBLE_EQ(resources->GetResourceValue(kViolet), 18000.0);
  EXPECT_EQ(resources->GetResourceEarningsValue(kBlue), 0.0);
  EXPECT_EQ(resources->GetResourceEarningsValue(kViolet), 0.0);
  EXPECT_EQ(changes[0], 2);
  EXPECT_EQ(changes[1], 1);
  EXPECT_TRUE(log.events.empty());

  resources->ApplyOfflineEarnings();
  EXPECT_DOUBLE_EQ(resources->GetResourceValue(kBlue), 7300.0);
}

}  // namespace
