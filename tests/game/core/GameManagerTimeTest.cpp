#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "../field/GameSceneFixture.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManager.h"
#include "game/core/PackedDate.h"

using namespace game;

namespace {

using field_test::EventRecorder;
using field_test::GameSceneFixture;
using namespace std::chrono_literals;

// 2024-01-01 00:00:00 UTC, whose tick count since year one is 638396640000000000.
const engine::Clock::TimePoint kNewYear = engine::Clock::TimePoint(1704067200s);
constexpr int64_t kNewYearTicks = 638396640000000000;
// Bit 63 is the sign bit of an int64_t, so the stored text is negative: 638396640000000000 - 2^63
// = -8584975396854775808.
constexpr const char* kNewYearPacked = "-8584975396854775808";  // the ticks with bit 63 set

TEST(PackedDateTest, PacksTheUtcMomentAsALocalTime) {
  const int64_t packed = PackedDate::Pack(kNewYear);
  EXPECT_EQ(PackedDate::ToText(packed), kNewYearPacked);
  // The packed value is negative, so the bit tests go through uint64_t. Masking off the kind bits
  // must give back the plain tick count.
  EXPECT_EQ(static_cast<uint64_t>(packed) & PackedDate::kTicksMask,
            static_cast<uint64_t>(kNewYearTicks));
  EXPECT_NE(static_cast<uint64_t>(packed) & PackedDate::kLocalKindBit, 0u);
  EXPECT_EQ(static_cast<uint64_t>(packed) & PackedDate::kUtcKindBit, 0u);
}

// The two-hour offset matters only to the unmarked row. A packed local moment comes back unchanged
// whatever the zone, and because a tick is 100 ns, the extra 1234567 us is a whole number of ticks
// and survives the round trip.
TEST(PackedDateTest, ReadsBackEveryKindOfStoredMoment) {
  engine::FakeClock clock(kNewYear, 2h);
  struct Case {
    int64_t packed;
    engine::Clock::TimePoint moment;
  };
  const Case cases[] = {
      {PackedDate::Pack(kNewYear), kNewYear},
      {PackedDate::Pack(kNewYear + 1234567us), kNewYear + 1234567us},
      // Marked UTC: the ticks as they stand.
      {static_cast<int64_t>(static_cast<uint64_t>(kNewYearTicks) | PackedDate::kUtcKindBit),
       kNewYear},
      // Unmarked: a wall-clock reading of the device's zone, two hours ahead of UTC here.
      {kNewYearTicks, kNewYear - 2h},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackedDate::Unpack(c.packed, clock), c.moment) << c.packed;
  }
}

// The optional keeps a real "0" apart from text that is no number. Empty text, trailing characters
// and a value beyond int64_t (the last one has twenty digits, the maximum nineteen) all give
// nullopt instead of a partial or wrapped number.
TEST(PackedDateTest, ParsesOnlyWholeSignedNumbers) {
  EXPECT_EQ(PackedDate::Parse(kNewYearPacked), PackedDate::Pack(kNewYear));
  EXPECT_EQ(PackedDate::Parse("0"), 0);
  EXPECT_EQ(PackedDate::Parse(""), std::nullopt);
  EXPECT_EQ(PackedDate::Parse("12x"), std::nullopt);
  EXPECT_EQ(PackedDate::Parse("99999999999999999999"), std::nullopt);
}

struct TimeAwayTest : ::testing::Test {
  TimeAwayTest() {
    auto fake = std::make_unique<engine::FakeClock>(kNewYear, 1h);
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. It stays
    // usable as long as the app keeps this clock, so a test must not install another and go on
    // using it.
    clock = fake.get();
    game.app.SetClock(std::move(fake));
    game.Start();
  }

  // The "none" fallback tells a key that was never written from one that holds text.
  std::string Stored() { return game.app.store().GetString("last_play_time", "none"); }

  GameSceneFixture game;
  engine::FakeClock* clock = nullptr;
  // Declared after game because its initialiser dereferences game.bus, and members are built in
  // declaration order. It therefore listens before the constructor body calls Start(), so an event
  // raised during start-up would be counted too.
  EventRecorder log{*game.bus, {GameEvent::GIVE_OFFLINE_EARNINGS}};
};

TEST_F(TimeAwayTest, LosingFocusStoresThePlayTime) {
  game.app.SetFocus(false);
  EXPECT_EQ(Stored(), kNewYearPacked);  // the zone's offset does not change the stored moment
  clock->Advance(10s);
  // Quitting stores the time again, so the text moves on by the ten seconds that passed since
  // focus was lost.
  game.app.Quit();
  EXPECT_EQ(Stored(), PackedDate::ToText(PackedDate::Pack(kNewYear + 10s)));
}

TEST_F(TimeAwayTest, MeasuresFromTheStoredMomentToNow) {
  game.gameManager->storeLastPlayTime();
  clock->Advance(90.5s);
  EXPECT_DOUBLE_EQ(game.gameManager->getLastPlayTime(), 90.5);
  game.app.store().SetString("last_play_time", PackedDate::ToText(PackedDate::Pack(kNewYear + 1h)));
  // A stored moment ahead of the clock gives a negative result and is not clamped to zero: now is
  // 90.5 s after the base and the stored time 3600 s after it, so the answer is -3509.5.
  EXPECT_DOUBLE_EQ(game.gameManager->getLastPlayTime(), -3600.0 + 90.5);
  // A missing key and unreadable text both count as no time away, so neither can lead to a
  // payment.
  game.app.store().DeleteKey("last_play_time");
  EXPECT_DOUBLE_EQ(game.gameManager->getLastPlayTime(), 0.0);
  game.app.store().SetString("last_play_time", "garbage");
  EXPECT_DOUBLE_EQ(game.gameManager->getLastPlayTime(), 0.0);
}

struct AwayCase {
  std::chrono::seconds away;
  bool earnings;
};

class TimeAwayThresholdTest : public TimeAwayTest,
                              public ::testing::WithParamInterface<AwayCase> {};

TEST_P(TimeAwayThresholdTest, PaysOnlyForMoreThanAMinuteAway) {
  // An element on the field gives the payout something to be worked out from; the resource value
  // below must become positive exactly when the event is raised.
  game.Place(1, 1, ElementType::Inanimate, 3);
  game.app.SetFocus(false);
  clock->Advance(GetParam().away);
  // The scale is set to zero by hand to show that regaining focus puts it back to 1, whether or
  // not anything is paid.
  game.app.time().timeScale = 0.0f;
  game.app.SetFocus(true);
  EXPECT_EQ(game.app.time().timeScale, 1.0f);
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), GetParam().earnings ? 1 : 0);
  EXPECT_EQ(game.resources->GetResourceEarningsValue(ElementType::Inanimate) > 0.0,
            GetParam().earnings);
  // The stored moment is not moved, so the next count measures from it again.
  game.app.SetFocus(true);
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), GetParam().earnings ? 2 : 0);
}

// The limit is strict: 60 s away still pays nothing and 61 s is the first whole second that does.
INSTANTIATE_TEST_SUITE_P(Seconds, TimeAwayThresholdTest,
                         ::testing::Values(AwayCase{0s, false}, AwayCase{60s, false},
                                           AwayCase{61s, true}, AwayCase{3600s, true}));

TEST_F(TimeAwayTest, NothingIsPaidWithoutAStoredTimeOrAField) {
  game.app.store().DeleteKey("last_play_time");
  clock->Advance(1h);
  game.app.SetFocus(true);
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 0);

  game.app.SetFocus(false);
  game.field->rows.clear();
  clock->Advance(1h);
  game.app.SetFocus(true);
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 0);
}

TEST(GameManagerStartTest, PaysTheTimeAwayWhenTheGameStarts) {
  GameSceneFixture game;
  auto fake = std::make_unique<engine::FakeClock>(kNewYear);
  engine::FakeClock* clock = fake.get();
  game.app.SetClock(std::move(fake));
  // The stored time, the advanced clock and the recorder must all be ready before Start(), because
  // the payment is made during start-up and a later recorder would miss it.
  game.app.store().SetString("last_play_time", PackedDate::ToText(PackedDate::Pack(kNewYear)));
  clock->Advance(2h);
  EventRecorder log(*game.bus, {GameEvent::GIVE_OFFLINE_EARNINGS});
  game.Start();
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 1);
  EXPECT_EQ(game.app.time().targetFrameRate, 60);
}

// Frames that run while the window is unfocused (not minimised) keep the game earning; only what
// follows the last of them is time away.
TEST_F(TimeAwayTest, TimeTheGameRanUnfocusedIsNotPaidAgain) {
  game.Place(1, 1, ElementType::Inanimate, 3);
  // Moves the clock and the game together, one frame at a time, 60 frames for each second of the
  // span (7200 for 120 s). The clock goes first so that the frame already sees the new time.
  auto runUnfocused = [&](std::chrono::seconds span) {
    for (int i = 0; i < static_cast<int>(span.count()) * 60; ++i) {
      clock->Advance(std::chrono::duration<double>(field_test::kFrame));
      game.app.Step(field_test::kFrame);
    }
  };
  game.app.SetFocus(false);
  runUnfocused(120s);
  game.app.SetFocus(true);
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 0);

  // Unfocused and running, then minimised for two hours: those two hours are paid.
  game.app.SetFocus(false);
  runUnfocused(90s);
  clock->Advance(2h);
  game.app.SetFocus(true);
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 1);
  // The 90 s that ran unfocused are left out: the result is 7200, not 7290, so the moment measured
  // from has moved along with the frames. The tolerance absorbs rounding from thousands of
  // fractional clock steps.
  EXPECT_NEAR(game.gameManager->getLastPlayTime(), 7200.0, 0.001);
}

// Before the first frame nothing is loaded yet: the stored play time is still the moment the
// player left, and writing over it would lose the time away.
TEST(GameManagerStartTest, FocusLossOrQuitBeforeTheFirstFrameKeepsTheStoredPlayTime) {
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "focus loss");
    GameSceneFixture game;
    auto fake = std::make_unique<engine::FakeClock>(kNewYear);
    engine::FakeClock* clock = fake.get();
    game.app.SetClock(std::move(fake));
    const std::string left = PackedDate::ToText(PackedDate::Pack(kNewYear));
    game.app.store().SetString("last_play_time", left);
    // With the clock two hours past the stored moment, any write at this point would change the
    // text and be noticed below.
    clock->Advance(2h);
    if (quit) {
      game.app.Quit();
    } else {
      game.app.SetFocus(false);
    }
    EXPECT_EQ(game.app.store().GetString("last_play_time"), left);
    if (!quit) {
      EventRecorder log(*game.bus, {GameEvent::GIVE_OFFLINE_EARNINGS});
      // Focus comes back before the game has started, and then it starts. The two together must
      // pay once, not twice.
      game.app.SetFocus(true);
      game.Start();
      EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 1);
    }
  }
}

// A device clock set far outside what a reading holds (faketime at the year 9999 or 1600): the
// game plays on, pays nothing for time away, stores no moment that would pay centuries once the
// clock is right again, and says so once.
TEST(GameManagerStartTest, AClockOutsideTheRangePaysNoTimeAwayThenOrAfter) {
  GameSceneFixture game;
  auto fake = std::make_unique<engine::FakeClock>(kNewYear);
  engine::FakeClock* clock = fake.get();
  game.app.SetClock(std::move(fake));
  game.app.store().SetString("last_play_time", PackedDate::ToText(PackedDate::Pack(kNewYear)));
  clock->Set(engine::Clock::TimePoint(engine::kLatestClockSeconds));  // held at the end
  clock->SetInRange(false);
  EventRecorder log(*game.bus, {GameEvent::GIVE_OFFLINE_EARNINGS});
  testing::internal::CaptureStderr();
  game.Start();
  game.Place(1, 1, ElementType::Inanimate, 3);
  game.Run(2.0f);
  game.app.SetFocus(false);
  game.app.SetFocus(true);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 0);
  EXPECT_FALSE(game.app.store().HasKey("last_play_time"));
  EXPECT_NE(warnings.find("clock"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("clock"), warnings.rfind("clock")) << "said more than once";

  // The clock is set right: nothing is paid for the time it was wrong.
  clock->Set(kNewYear + 3h);
  clock->SetInRange(true);
  game.app.SetFocus(false);
  game.app.SetFocus(true);
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 0);
}

// An offer an earlier run left is offered once at the start, even after less than a minute away;
// while it is on screen, a short focus loss does not offer it again (the dialog would replay its
// opening over itself), and a long one offers it with the new time's earnings.
TEST(GameManagerStartTest, AStoredOfferIsOfferedAtTheStartAndNotAgainOnAShortFocusLoss) {
  GameSceneFixture game;
  auto fake = std::make_unique<engine::FakeClock>(kNewYear);
  engine::FakeClock* clock = fake.get();
  game.app.SetClock(std::move(fake));
  game.app.store().SetString("last_play_time", PackedDate::ToText(PackedDate::Pack(kNewYear)));
  game.app.store().SetString("offline_earnings_offer", R"({"Inanimate":5.0,"Life":7.0})");
  clock->Advance(10s);
  EventRecorder log(*game.bus, {GameEvent::GIVE_OFFLINE_EARNINGS});
  game.Start();
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 1);
  EXPECT_DOUBLE_EQ(game.resources->GetResourceEarningsValue(ElementType::Inanimate), 5.0);
  EXPECT_DOUBLE_EQ(game.resources->GetResourceEarningsValue(ElementType::Life), 7.0);

  game.app.SetFocus(false);
  clock->Advance(5s);
  game.app.SetFocus(true);
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 1);

  game.Place(1, 1, ElementType::Inanimate, 3);
  game.app.SetFocus(false);
  clock->Advance(1h);
  game.app.SetFocus(true);
  EXPECT_EQ(log.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 2);
  EXPECT_GT(game.resources->GetResourceEarningsValue(ElementType::Inanimate), 5.0);
}

}  // namespace
