/*
 * Pins down the text form of stored doubles in both directions. Writing gives at most 15
 * significant digits, in plain decimals for middling sizes and with an exponent outside them.
 * Reading returns an optional, so a refused text stays distinct from a real zero. Two tables drive
 * the parameterized tests, one for each direction, and separate tests cover NaN, the round trip
 * and refused texts.
 */
#include "game/persistence/DoubleText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace game;

namespace {

struct FormatCase {
  double value;
  const char* text;
};

class DoubleTextFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DoubleTextFormatTest, WritesFifteenDigitsAndTheExponentFormOutsideTheFixedRange) {
  EXPECT_EQ(DoubleText::Format(GetParam().value), GetParam().text);
  // Into a string that held a longer text: the same text, nothing of the old one left.
  std::string reused = "a previous text, longer than any amount is";
  DoubleText::FormatTo(reused, GetParam().value);
  EXPECT_EQ(reused, GetParam().text);
}

// The form is chosen after rounding: 999999999999999.9 lies below 1e15, but its 15-digit rounding
// carries to 1E+15. At the small end 0.00001 stays in plain decimals while 0.0000015 becomes
// 1.5E-06. Exponents carry a sign and at least two digits, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, DoubleTextFormatTest,
    ::testing::Values(FormatCase{0.0, "0"}, FormatCase{-0.0, "0"}, FormatCase{5.0, "5"},
                      FormatCase{-2.25, "-2.25"}, FormatCase{1234.5, "1234.5"},
                      FormatCase{0.1 + 0.2, "0.3"}, FormatCase{1.0 / 3.0, "0.333333333333333"},
                      FormatCase{2.0 / 3.0, "0.666666666666667"},
                      FormatCase{123456789012345.0, "123456789012345"},
                      FormatCase{100000000000000.0, "100000000000000"}, FormatCase{1e15, "1E+15"},
                      FormatCase{1.5e15, "1.5E+15"}, FormatCase{-1e15, "-1E+15"},
                      FormatCase{1234567890123456789.0, "1.23456789012346E+18"},
                      FormatCase{999999999999999.9, "1E+15"}, FormatCase{1e100, "1E+100"},
                      FormatCase{1.7976931348623157e308, "1.79769313486232E+308"},
                      FormatCase{0.0001, "0.0001"}, FormatCase{0.00001, "0.00001"},
                      FormatCase{0.0000015, "1.5E-06"}, FormatCase{-0.000001, "-1E-06"},
                      FormatCase{4.9406564584124654e-324, "4.94065645841247E-324"},
                      FormatCase{std::numeric_limits<double>::infinity(), "Infinity"},
                      FormatCase{-std::numeric_limits<double>::infinity(), "-Infinity"}));

TEST(DoubleTextTest, NotANumberIsWrittenAndReadBack) {
  EXPECT_EQ(DoubleText::Format(std::nan("")), "NaN");
  const auto back = DoubleText::Parse("NaN");
  ASSERT_TRUE(back.has_value());
  // NaN compares unequal even to itself, so isnan is needed here and the value cannot sit in the
  // parse table.
  EXPECT_TRUE(std::isnan(*back));
}

// A stored balance keeps 15 significant digits: reading the text gives the value rounded there.
TEST(DoubleTextTest, EveryWrittenTextReadsBackToTheValueRoundedToFifteenDigits) {
  for (double v : {0.0, 1.0, -7.5, 150.0 * 1.07, 1586768.3904, 3.0883669806e6, 1e15, 2.5e-7,
                   1.0 / 3.0, 9.87654321012345e200, 6.02214076e23, -4.2e-300}) {
    const std::string text = DoubleText::Format(v);
    const auto back = DoubleText::Parse(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(DoubleText::Format(*back), text);
    // Rounding to 15 digits moves a value by at most 5e-15 of its size, which fits the 1e-14
    // tolerance. For 1/3 the text 0.333333333333333 is about 3.3e-16 off, against an allowed
    // 3.3e-15. For zero the tolerance is zero, so it must come back exactly.
    EXPECT_NEAR(*back, v, std::fabs(v) * 1e-14) << text;
  }
}

struct ParseCase {
  const char* text;
  double value;
};

class DoubleTextParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DoubleTextParseTest, ReadsSignPointExponentAndSurroundingSpace) {
  const auto value = DoubleText::Parse(GetParam().text);
  ASSERT_TRUE(value.has_value()) << GetParam().text;
  EXPECT_DOUBLE_EQ(*value, GetParam().value);
}

// Reading accepts more than Format writes: a plus sign, a bare point at either end, a lower-case e
// and outer spaces.
INSTANTIATE_TEST_SUITE_P(Texts, DoubleTextParseTest,
                         ::testing::Values(ParseCase{"0", 0.0}, ParseCase{"-5", -5.0},
                                           ParseCase{"+5", 5.0}, ParseCase{"12.75", 12.75},
                                           ParseCase{".5", 0.5}, ParseCase{"3.", 3.0},
                                           ParseCase{"1E+15", 1e15}, ParseCase{"1.5E-06", 1.5e-6},
                                           ParseCase{"2e3", 2000.0}, ParseCase{" 42 ", 42.0},
                                           ParseCase{"Infinity", HUGE_VAL},
                                           ParseCase{"-Infinity", -HUGE_VAL}));

// The whole text must match, so "12abc" is refused rather than read as 12. The C library's strtod
// would take "0x10", "inf" and "nan", but here infinity and NaN count only in the spelling Format
// writes. An overflowing "1e999" is refused too, not turned into infinity.
TEST(DoubleTextTest, RefusesWhatIsNotANumberOfTheStoredFormat) {
  for (const char* text : {"", " ", "abc", "1,5", "1 000", "1.2.3", "--1", "+-1", "1e", "e5",
                           "0x10", "1E+", "12abc", "inf", "nan", "1e999", "."}) {
    EXPECT_FALSE(DoubleText::Parse(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
