/*
 * Checks how experience turns into levels and how a level sets its reward. The requirement ladder
 * is tested as a pure function of the level, compared bit for bit in single precision. The fixture
 * then wires a manager to a bus, a field and a boost manager, and reads the event log to tell
 * loading, which only announces, from adding, which may level up first. Rewards are tested against
 * a field of known income, because they depend on income, the requirement and the boost together.
 */
#include "game/economy/ExperienceManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EventLog.h"
#include "FieldIncome.h"
#include "engine/core/App.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/economy/BoostManager.h"
#include "game/field/FieldData.h"

using namespace game;

namespace {

using economy_test::EventLog;

TEST(ExperienceRequirementTest, FollowsTheSinglePrecisionLadder) {
  struct Case {
    int32_t level;
    float requirement;
  };
  // Stepping in double precision, or with exact factors, misses several of these.
  // Level 5 is shown as 58.24 but lies one float below the float nearest to 58.24.
  const Case cases[] = {
      {-3, 10.0f},      {0, 10.0f},       {1, 10.0f},      {2, 20.0f},       {3, 32.0f},
      {4, 44.8f},       {5, 58.2399979f}, {6, 69.888f},    {10, 144.91977f}, {14, 300.50571f},
      {15, 330.55627f}, {20, 532.3642f},  {55, 14960.74f}, {56, 15708.776f}, {100, 134422.125f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExperienceManager::ExperienceToLevelUpFor(c.level), c.requirement) << c.level;
  }
}

// At 5 % a level the ladder passes the largest float near level 1700 and stays infinite. Stepping
// on to the largest int32_t would take about two billion rounds, so the calculation has to stop
// early.
TEST(ExperienceRequirementTest, VeryHighLevelsNeedMoreThanAnyFloatAndAnswerAtOnce) {
  EXPECT_TRUE(std::isinf(ExperienceManager::ExperienceToLevelUpFor(5000)));
  EXPECT_TRUE(
      std::isinf(ExperienceManager::ExperienceToLevelUpFor(std::numeric_limits<int32_t>::max())));
}

class ExperienceManagerTest : public ::testing::Test {
 protected:
  ExperienceManagerTest() { config.profitPeriod = 5.0f; }

  engine::App app;
  GameConfig config;
  EventManager bus;
  // Declared before experience so that it already listens when that constructor announces the
  // starting values.
  EventLog log{bus, {GameEvent::LEVEL_UP, GameEvent::EXPERIENCE_ADDED}};
  FieldData field{bus, config, nullptr, app.random(), app.tweens()};
  BoostManager boost{bus, app.tweens()};
  ExperienceManager experience{bus, field, boost};

  // Loading raises EXPERIENCE_ADDED itself, so the log is emptied to leave only what the test
  // causes.
  void Set(int32_t level, float value) {
    experience.SetExperience(level, value);
    log.events.clear();
  }
};

TEST_F(ExperienceManagerTest, StartsAtLevelOneAndAnnouncesIt) {
  EXPECT_EQ(experience.Level(), 1);
  EXPECT_EQ(experience.Experience(), 0.0f);
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::EXPERIENCE_ADDED}));
}

TEST_F(ExperienceManagerTest, AMergeThatReachesTheRequirementLevelsUpBeforeAnnouncingIt) {
  Set(1, 9.0f);
  // The merge brings 1 point: 9 + 1 = 10 meets the requirement of level 1 exactly and leaves 0.
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(experience.Level(), 2);
  EXPECT_EQ(experience.Experience(), 0.0f);
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::LEVEL_UP, GameEvent::EXPERIENCE_ADDED}));
}

TEST_F(ExperienceManagerTest, SeveralLevelsAtOnceRaiseOneLevelUp) {
  Set(1, 0.0f);
  // 40 - 10 leaves 30 at level 2, and 30 - 20 leaves 10 at level 3, short of the 32 needed there.
  experience.AddExperience(40);
  EXPECT_EQ(experience.Level(), 3);
  EXPECT_EQ(experience.Experience(), 10.0f);
  EXPECT_EQ(log.Count(GameEvent::LEVEL_UP), 1);
}

TEST_F(ExperienceManagerTest, ARemainderEqualToTheNextRequirementWaitsForMoreExperience) {
  Set(1, 0.0f);
  // 30 - 10 leaves 20 at level 2, exactly its requirement. The first level-up of a call happens on
  // equality, but a further one in the same call needs more than the requirement.
  experience.AddExperience(30);
  EXPECT_EQ(experience.Level(), 2);
  EXPECT_EQ(experience.Experience(), 20.0f);
  EXPECT_FLOAT_EQ(experience.LevelProgress(), 1.0f);

  // Now 21 - 20 leaves 1 at level 3.
  experience.AddExperience(1);
  EXPECT_EQ(experience.Level(), 3);
  EXPECT_EQ(experience.Experience(), 1.0f);
  EXPECT_EQ(log.Count(GameEvent::LEVEL_UP), 2);
}

TEST_F(ExperienceManagerTest, LoadingRepairsOutOfRangeValuesAndNeverLevelsUp) {
  struct Case {
    int32_t level;
    float experience;
    int32_t wantLevel;
    float wantExperience;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Levels below 1 become 1, negative or NaN experience becomes 0, and infinity becomes the
  // largest float. The last case keeps 500 at level 1 although 10 would suffice, since loading
  // does not spend experience.
  const Case cases[] = {
      {0, -1.0f, 1, 0.0f},         {-7, 3.0f, 1, 3.0f},
      {4, std::nanf(""), 4, 0.0f}, {2, inf, 2, std::numeric_limits<float>::max()},
      {1, 500.0f, 1, 500.0f},
  };
  for (const Case& c : cases) {
    log.events.clear();
    experience.SetExperience(c.level, c.experience);
    EXPECT_EQ(experience.Level(), c.wantLevel) << c.level;
    EXPECT_EQ(experience.Experience(), c.wantExperience) << c.level;
    EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::EXPERIENCE_ADDED}));
  }
}

TEST_F(ExperienceManagerTest, AnEnormousExperienceLevelsUpUntilTheRequirementCatchesUp) {
  Set(1, std::numeric_limits<float>::max());
  // Adding nothing still runs the level check, which the load above skipped.
  experience.AddExperience(0);
  EXPECT_GT(experience.Level(), 1000);
  // Equality is allowed because a remainder equal to the requirement waits.
  EXPECT_LE(experience.Experience(), experience.ExperienceToLevelUp());
  EXPECT_EQ(log.Count(GameEvent::LEVEL_UP), 1);
}

TEST_F(ExperienceManagerTest, RewardsOneCoinAndNoCrystalsWithoutIncome) {
  for (int32_t level : {1, 2, 30}) {
    Set(level, 0.0f);
    // One coin is the floor of the coin reward, whereas crystals have no floor and stay at 0.
    EXPECT_EQ(experience.GetLevelUpCoinsReward(), 1);
    EXPECT_EQ(experience.GetLevelUpResourceReward(ElementType::Inanimate), 0.0);
    EXPECT_EQ(experience.GetLevelUpResourceReward(ElementType::Life), 0.0);
  }
}

TEST(ExperienceRewardTest, PaysTwiceTheRequirementInSecondsOfBoostedIncome) {
  EventManager bus;
  economy_test::FieldIncome income{bus};
  income.PlaceTwoAndFive();
  income.Place(ElementType::Life, 4, BoxType::BOX);  // boxed: earns nothing
  BoostManager boost{bus, income.app.tweens()};
  ExperienceManager experience{bus, income.field, boost};

  experience.SetExperience(4, 0.0f);
  // 2 × 44.8 in single precision is 89.5999985, not 89.6.
  const double doubled = static_cast<double>(2.0f * 44.8f);
  // Income of 2 a second for about 89.6 seconds gives roughly 179.2 crystals, and 5 a second gives
  // 448.
  EXPECT_DOUBLE_EQ(experience.GetLevelUpResourceReward(ElementType::Inanimate), 2.0 * doubled);
  EXPECT_DOUBLE_EQ(experience.GetLevelUpResourceReward(ElementType::Life), 5.0 * doubled);

  // The two multipliers add up, 2 + 3 = 5, rather than multiply to 6. Level 3 needs 32, so the
  // reward covers 64 seconds: 2 × 64 × 5 = 640 and 5 × 64 × 5 = 1600.
  boost.SetConstantMultiplier(2);
  boost.ActivateTemporaryMultiplier(3, 180.0f);
  experience.SetExperience(3, 0.0f);
  EXPECT_DOUBLE_EQ(experience.GetLevelUpResourceReward(ElementType::Inanimate), 2.0 * 64.0 * 5.0);
  EXPECT_DOUBLE_EQ(experience.GetLevelUpResourceReward(ElementType::Life), 5.0 * 64.0 * 5.0);
}

}  // namespace
