/*
 * Pins down how ToShortenedString writes a double, with one suite per size band: below ten, whole
 * numbers up to 10000, suffix groups, and values past the last suffix. The suites feed pairs of
 * value and text to the same parameterised test, so a new case is one more entry in a list. Two
 * plain tests cover the largest double and the suffix table.
 */
#include "game/core/DoubleExtension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace game;

namespace {

struct Case {
  double value = 0.0;
  const char* shown = "";
};

class ToShortenedStringTest : public ::testing::TestWithParam<Case> {};

// Several cases share one text, such as "0" for both 0.04 and 1e-300, so a failure also prints the
// value.
TEST_P(ToShortenedStringTest, Shows) {
  EXPECT_EQ(DoubleExtension::ToShortenedString(GetParam().value), GetParam().shown)
      << "value " << GetParam().value;
}

// One decimal is kept and a trailing zero dropped: 9.95 rounds to 10.0 and reads "10".
INSTANTIATE_TEST_SUITE_P(BelowTen, ToShortenedStringTest,
                         ::testing::Values(Case{0, "0"}, Case{-0.0, "0"}, Case{5, "5"},
                                           Case{9.94, "9.9"}, Case{9.95, "10"},
                                           // exact halves go away from zero
                                           Case{1.25, "1.3"}, Case{-1.25, "-1.3"},
                                           // 0.1499999... in binary, 0.15 in 15 digits
                                           Case{0.15, "0.2"}, Case{0.05, "0.1"}, Case{0.04, "0"},
                                           Case{-0.04, "0"}, Case{-9.95, "-10"}, Case{1e-300, "0"},
                                           // negative values never leave this branch
                                           Case{-20000, "-20000"},
                                           Case{-1234567.89, "-1234567.9"}));

// Decimals are cut off here, not rounded: 999.5 gives 999, and 9999.99 does not turn into 10000
// ahead of the first group.
INSTANTIATE_TEST_SUITE_P(WholeNumbers, ToShortenedStringTest,
                         ::testing::Values(Case{10, "10"}, Case{12.7, "12"}, Case{999.5, "999"},
                                           Case{1005, "1005"}, Case{9999.99, "9999"},
                                           Case{9999.999999999, "9999"}));

// At most two decimals, without trailing zeros: 123456 / 1000 = 123.456 gives 123.46k. 999999 /
// 1000 = 999.999 rounds up to 1000 but keeps its k.
INSTANTIATE_TEST_SUITE_P(
    Groups, ToShortenedStringTest,
    ::testing::Values(Case{10000, "10k"}, Case{123456, "123.46k"},
                      // 10.0049999... in binary, 10.005 in 15 digits
                      Case{10005, "10.01k"}, Case{1500000, "1.5m"},
                      // the group is chosen before rounding
                      Case{999999, "1000k"}, Case{1000000, "1m"}, Case{999999999, "1000m"},
                      Case{1234567, "1.23m"}, Case{4.2e9, "4.2b"}, Case{2.5e12, "2.5t"},
                      Case{3.2e15, "3.2qa"}, Case{1e18, "1qi"}, Case{4.56e21, "4.56sx"},
                      Case{7e24, "7sp"}, Case{1e27, "1o"}, Case{2e30, "2n"}, Case{1e33, "1d"},
                      Case{1e36, "1ud"}, Case{1e39, "1du"}, Case{1e42, "1tr"}, Case{1e45, "1qua"},
                      Case{1e48, "1qui"}, Case{1e51, "1sxd"}, Case{1e54, "1spd"}, Case{1e57, "1od"},
                      Case{1e60, "1nd"}, Case{1e63, "1v"}, Case{1.23456e65, "123.46v"}));

// The last suffix stays in use however large the number gets: 1e66 / 1e63 = 1000, hence 1000v.
INSTANTIATE_TEST_SUITE_P(BeyondTheTable, ToShortenedStringTest,
                         ::testing::Values(Case{1e66, "1000v"}, Case{2.5e69, "2500000v"},
                                           Case{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                                           Case{std::numeric_limits<double>::infinity(), "inf"},
                                           Case{-std::numeric_limits<double>::infinity(), "-inf"}));

TEST(DoubleExtensionTest, LargestDoubleKeepsItsFifteenDigits) {
  const std::string shown = DoubleExtension::ToShortenedString(std::numeric_limits<double>::max());
  // 1.79769313486232e308 over 10^63: 15 significant digits, then zeros up to the 246th.
  EXPECT_EQ(shown, "179769313486232" + std::string(231, '0') + "v");
}

// The index is the power of 1000: "qa" at 5 goes with 1e15 and "v" at 21 with 1e63. Inserting a
// suffix would shift the ones after it.
TEST(DoubleExtensionTest, TableHasTheTwentyTwoSuffixes) {
  EXPECT_EQ(DoubleExtension::suffixes.size(), 22u);
  EXPECT_EQ(DoubleExtension::suffixes[0], "");
  EXPECT_EQ(DoubleExtension::suffixes[5], "qa");
  EXPECT_EQ(DoubleExtension::suffixes[21], "v");
}

}  // namespace
