#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "../field/GameSceneFixture.h"
#include "../persistence/PersistenceScene.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManager.h"
#include "game/core/PackedDate.h"
#include "game/persistence/SaveLoad.h"

using namespace game;

namespace {

using field_test::EventRecorder;
using field_test::GameSceneFixture;
using namespace std::chrono_literals;

const engine::Clock::TimePoint kNewYear = engine::Clock::TimePoint(1704067200s);

// Ticks since year one of 2300-01-01, a date the packed form covers but the clock does not.
constexpr int64_t k2300Ticks = 725415552000000000;

// Joins a tick count with a kind bit and prints the result as a signed number. With the default
// kind bit 63 is set, so the text is negative: k2300Ticks gives -8497956484854775808.
std::string PackedTicks(int64_t ticks, uint64_t kind = PackedDate::kLocalKindBit) {
  return std::to_string(static_cast<int64_t>(static_cast<uint64_t>(ticks) | kind));
}

// Stored texts that parse as numbers but cannot be a moment of the game.
const char* const kNoMoments[] = {"1", "-1", "4611686018427387903", "-9223372036854775807"};

TEST(StoredTimeTest, ValuesThatCannotBeAMomentUnpackToNothing) {
  const engine::FakeClock clock(kNewYear, 2h);
  for (const char* text : kNoMoments) {
    const auto packed = PackedDate::Parse(text);
    // Parse asks only for a whole number that fits 64 bits, so these texts pass it and the refusal
    // has to come from TryUnpack.
    ASSERT_TRUE(packed) << text;
    EXPECT_EQ(PackedDate::TryUnpack(*packed, clock), std::nullopt) << text;
  }
  EXPECT_EQ(PackedDate::TryUnpack(*PackedDate::Parse(PackedTicks(k2300Ticks)), clock),
            std::nullopt);
  EXPECT_EQ(PackedDate::TryUnpack(PackedDate::Pack(kNewYear), clock), kNewYear);
  // The unchecked form stays inside the clock instead of wrapping.
  EXPECT_GT(PackedDate::Unpack(*PackedDate::Parse(PackedTicks(k2300Ticks)), clock), kNewYear);
  // One tick into year one lies far before the clock's range, so the result must stay on the early
  // side of kNewYear.
  EXPECT_LT(PackedDate::Unpack(1, clock), kNewYear);
}

struct StoredPlayTimeTest : ::testing::Test {
  StoredPlayTimeTest() {
    auto fake = std::make_unique<engine::FakeClock>(kNewYear, 1h);
    // The pointer is taken before the move, because the app owns the clock afterwards.
    clock = fake.get();
    game.app.SetClock(std::move(fake));
    game.Start();
  }
  GameSceneFixture game;
  engine::FakeClock* clock = nullptr;
  // Declared after game because it needs game.bus. Members are built before the constructor body
  // runs, so the recorder is already listening when the game starts.
  EventRecorder log{*game.bus, {GameEvent::GIVE_OFFLINE_EARNINGS}};
};

TEST_F(StoredPlayTimeTest, APlayTimeThatIsNoMomentCountsAsNowAndPaysNothing) {
  game.Place(1, 1, ElementType::Inanimate, 3);
  std::vector<std::string> texts(std::begin(kNoMoments), std::end(kNoMoments));
  texts.push_back(PackedTicks(k2300Ticks));
  for (const std::string& text : texts) {
    game.app.store().SetString("last_play_time", text);
    EXPECT_DOUBLE_EQ(game.gameManager->getLastPlayTime(), 0.0) << text;
    // Focus is gained without being lost first, since losing it would store the current time over
    // the text under test.
    game.app.SetFocus(true);
  }
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 0);
}

TEST(StoredSaveTimeTest, ASaveTimeThatIsNoMomentCountsAsNow) {
  persistence_test::PersistenceScene game;
  for (const char* text : kNoMoments) {
    game.app.store().SetString(SaveLoad::LAST_SAVE_TIME, text);
    // Zero means the unusable moment was replaced by now; taken literally, a tick count of 1 would
    // give about two thousand years.
    EXPECT_DOUBLE_EQ(game.saveLoad->GetTimeSinceLastSave(), 0.0) << text;
  }
}

}  // namespace
