/*
 * Checks the strictness of the ISO 8601 parser and the limits of the clock's time type. Moments
 * parsed from text are compared as time points, and the same limits are then tried by advancing
 * from a parsed start.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/services/Clock.h"

namespace {

using namespace std::chrono;

TEST(ClockRangeTest, AcceptsOnlyIso8601DigitsWhereTheFormHasThem) {
  engine::Clock::TimePoint t;
  for (const char* bad :
       {"2026-01-01T-1:-5:-9Z", "2026-01-01T12:00:00+-1:00", "+026-01-01T12:00:00Z",
        " 2026-01-01T12:00:00Z", "2026-1-01T12:00:00Z", "2026-01-01T12:00:00+1:00",
        "2026-01-01T12:00:00+01:0", "2026-01-01T12:00:00.Z", "2026-01-01t12:00:00Z"}) {
    EXPECT_FALSE(engine::ParseIso8601(bad, t)) << bad;
  }
  ASSERT_TRUE(engine::ParseIso8601("2026-01-01T12:00:00.123456789-05:30", t));
  // The offset is a whole number of minutes, so the remainder within the second is exactly the
  // nine digits of the fraction.
  EXPECT_EQ(duration_cast<nanoseconds>(t.time_since_epoch()).count() % 1000000000, 123456789);
}

TEST(ClockRangeTest, RefusesMomentsTheClockCannotHold) {
  engine::Clock::TimePoint t;
  // Read as nanoseconds in 64 bits these wrapped: 9999-12-31 came out in 1916.
  for (const char* outside : {"9999-12-31T23:59:59Z", "2262-04-12T00:00:00Z",
                              "1677-09-20T00:00:00Z", "0001-01-01T00:00:00Z"}) {
    EXPECT_FALSE(engine::ParseIso8601(outside, t)) << outside;
  }
  // Two days inside the upper limit. Reading the year back shows that the value did not wrap.
  ASSERT_TRUE(engine::ParseIso8601("2262-04-09T23:59:59Z", t));
  EXPECT_EQ(year_month_day(floor<days>(t)).year(), year(2262));
  ASSERT_TRUE(engine::ParseIso8601("1677-09-23T00:00:00Z", t));
  EXPECT_EQ(year_month_day(floor<days>(t)).year(), year(1677));
}

TEST(ClockRangeTest, AdvancingIsAllowedOnlyInsideTheRange) {
  engine::Clock::TimePoint now;
  ASSERT_TRUE(engine::ParseIso8601("2026-01-01T00:00:00Z", now));
  const double century = 100.0 * 365.0 * 86400.0;
  EXPECT_TRUE(engine::CanAdvanceClock(now, duration<double>(century)));
  EXPECT_FALSE(engine::CanAdvanceClock(now, duration<double>(3 * century)));
  // Four centuries back is about 1626, below the limit; three would still fit.
  EXPECT_FALSE(engine::CanAdvanceClock(now, duration<double>(-4 * century)));
  // Ordered comparisons with NaN are false, so a check that only looks for values beyond a limit
  // would let it pass.
  EXPECT_FALSE(engine::CanAdvanceClock(now, duration<double>(std::nan(""))));
}

}  // namespace
