/*
 * Checks how BoostManager combines a constant and a temporary multiplier into a total, runs the
 * temporary one down on the app's tweens, and announces changes on the event bus. The tests
 * advance time through App::Step and read the announcements back from the log, where their order
 * matters as well as their number.
 */
#include "game/economy/BoostManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "EventLog.h"
#include "engine/core/App.h"
#include "game/core/EventManager.h"

using namespace game;

namespace {

using economy_test::EventLog;

constexpr GameEvent kChanged = GameEvent::MULTIPLIER_CHANGED;
constexpr GameEvent kActivated = GameEvent::TEMPORARY_MULTIPLIER_ACTIVATED;
constexpr GameEvent kDeactivated = GameEvent::TEMPORARY_MULTIPLIER_DEACTIVTED;

class BoostManagerTest : public ::testing::Test {
 protected:
  engine::App app;
  EventManager bus;
  EventLog log{bus, {kChanged, kActivated, kDeactivated, GameEvent::START_TIME_WARP}};
  // Built after the log, so the event sent during construction is recorded, and destroyed before
  // the bus and the app whose tweens it uses.
  std::unique_ptr<BoostManager> boost = std::make_unique<BoostManager>(bus, app.tweens());
};

TEST_F(BoostManagerTest, AFreshGameHasTotalOneAndAnnouncedItsZeroMultiplier) {
  EXPECT_EQ(boost->ConstantMultiplier(), 0);
  EXPECT_EQ(boost->TemporaryMultiplier(), 0);
  EXPECT_EQ(boost->TotalMultiplier(), 1);
  EXPECT_EQ(log.events, (std::vector<GameEvent>{kChanged}));
}

TEST_F(BoostManagerTest, TheMultipliersAddAndTheTotalStaysInRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t constant, temporary, total;
  };
  // The sum is held between 1 and the largest int32_t without wrapping on the way. In 32 bits kMax
  // + 3 would turn negative and end as 1, and the minimum plus -1 would turn into kMax.
  const Case cases[] = {
      {0, 0, 1},       {2, 0, 2},
      {2, 3, 5},       {0, 3, 3},
      {1, 0, 1},       {-4, 0, 1},
      {kMax, 3, kMax}, {kMax, kMax, kMax},
      {-5, 3, 1},      {std::numeric_limits<int32_t>::min(), -1, 1},
  };
  for (const Case& c : cases) {
    boost->SetConstantMultiplier(c.constant);
    boost->SetTemporaryMultiplier(c.temporary);
    EXPECT_EQ(boost->TotalMultiplier(), c.total) << c.constant << " + " << c.temporary;
  }
}

TEST_F(BoostManagerTest, ATemporaryBoostCountsDownInGameTimeAndThenEnds) {
  boost->SetConstantMultiplier(2);
  log.events.clear();

  boost->ActivateTemporaryMultiplier(3, 180.0f);
  EXPECT_EQ(log.events, (std::vector<GameEvent>{kChanged, kActivated}));
  EXPECT_EQ(boost->TotalMultiplier(), 5);
  EXPECT_FLOAT_EQ(boost->MultiplierTimer(), 180.0f);

  // Game time stands still while the time scale is 0.
  app.time().timeScale = 0.0f;
  app.Step(50.0f);
  EXPECT_FLOAT_EQ(boost->MultiplierTimer(), 180.0f);

  app.time().timeScale = 1.0f;
  app.Step(90.0f);
  EXPECT_NEAR(boost->MultiplierTimer(), 90.0f, 1e-3);
  EXPECT_EQ(boost->TotalMultiplier(), 5);

  app.time().timeScale = 2.0f;
  // At time scale 2, 44 seconds count as 88, leaving 2 of the 90. The next step of 1.5 counts as 3
  // and passes the end.
  app.Step(44.0f);
  EXPECT_NEAR(boost->MultiplierTimer(), 2.0f, 1e-3);
  EXPECT_EQ(log.Count(kDeactivated), 0);

  app.Step(1.5f);
  EXPECT_EQ(boost->TemporaryMultiplier(), 0);
  EXPECT_EQ(boost->TotalMultiplier(), 2);
  EXPECT_FLOAT_EQ(boost->MultiplierTimer(), 0.0f);
  // The multiplier is back at zero and announced as changed before the deactivation is announced.
  EXPECT_EQ(log.events, (std::vector<GameEvent>{kChanged, kActivated, kChanged, kDeactivated}));
}

TEST_F(BoostManagerTest, OnlyTheLatestActivationEndsTheBoost) {
  boost->ActivateTemporaryMultiplier(3, 180.0f);
  app.Step(100.0f);
  boost->ActivateTemporaryMultiplier(4, 180.0f);
  EXPECT_FLOAT_EQ(boost->MultiplierTimer(), 180.0f);

  // The first countdown had 80 seconds left and would end within this step; the second still has
  // 80 afterwards, so 81 more end it.
  app.Step(100.0f);  // past the end of the first countdown
  EXPECT_EQ(boost->TemporaryMultiplier(), 4);
  EXPECT_EQ(log.Count(kDeactivated), 0);

  app.Step(81.0f);
  EXPECT_EQ(boost->TemporaryMultiplier(), 0);
  EXPECT_EQ(log.Count(kDeactivated), 1);
}

TEST_F(BoostManagerTest, ACountdownDiesWithItsManager) {
  boost->ActivateTemporaryMultiplier(3, 10.0f);
  boost.reset();
  app.Step(20.0f);
  EXPECT_EQ(log.Count(kDeactivated), 0);
  // The tween has to go with the manager, or it would later call into a destroyed object.
  EXPECT_EQ(app.tweens().ActiveCount(), 0u);
}

TEST_F(BoostManagerTest, ATimeWarpRemembersItsSecondsAndAnnouncesItself) {
  boost->SetTimeWarp(60.0);
  // Setting the seconds is silent; only starting the warp sends the event.
  EXPECT_EQ(log.Count(GameEvent::START_TIME_WARP), 0);
  boost->StartTimeWarp(3600.0);
  EXPECT_DOUBLE_EQ(boost->TimeWarp(), 3600.0);
  EXPECT_EQ(log.Count(GameEvent::START_TIME_WARP), 1);
}

}  // namespace
