/*
 * Holds the number formatting and parsing functions of number_text to fixed expected results, and
 * their counterparts in the detail namespace to the same ones. Most tests are a table of cases and
 * a loop that runs both implementations over each row; a pseudo-random walk also compares the two
 * shortest formatters with each other. Parsing is judged by error code, characters taken and
 * target value, which must stay untouched on failure.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace engine {
namespace {

namespace nt = number_text;

// The standard library's results where it has the overloads, and the printf/strtod path on
// every platform: both must give these texts.
struct ShortestCase {
  double value;
  const char* text;
};

// The shorter of fixed and scientific notation is chosen. 100.0 is "100" against "1e+02", while
// 1e15 is "1e+15" against sixteen digits. The 22-digit integer ties with 1.1805916207174113e+21,
// also 22 characters, so fixed wins there too.
TEST(NumberText, ShortestDoubleReadsBackWithTheFewestCharacters) {
  const ShortestCase cases[] = {
      {0.1, "0.1"},
      {1e-5, "1e-05"},
      {0.001, "0.001"},  // fixed wins the tie with 1e-03
      {100.0, "100"},
      {1e15, "1e+15"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {-0.0, "-0"},
      {0.0, "0"},
      {123456789012345678.0, "123456789012345680"},
      // An integer written in fixed notation shows its exact digits, not the shortest padded.
      {1180591620717411303424.0, "1180591620717411303424"},
      {-2.5, "-2.5"},
      {1.0 / 3.0, "0.3333333333333333"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const ShortestCase& c : cases) {
    // Comparing text and not numbers keeps "-0" and "0" apart, which are equal as doubles.
    EXPECT_EQ(nt::Shortest(c.value), c.text) << c.text;
    EXPECT_EQ(nt::detail::Shortest(c.value), c.text) << c.text;
  }
}

// A float must not be formatted by way of double: 0.1f widened would print as 0.10000000149011612.
// The float digits can also change the notation: 1.1805916e+21 has 13 characters, so it beats the
// 22 digits that won for the same value as a double.
TEST(NumberText, ShortestFloatUsesTheFloatsOwnDigits) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},
      {1.5f, "1.5"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},
      {16777216.0f, "16777216"},
      {1180591620717411303424.0f, "1.1805916e+21"},
      {-0.0f, "-0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nt::Shortest(c.value), c.text) << c.text;
    EXPECT_EQ(nt::detail::Shortest(c.value), c.text) << c.text;
  }
}

// Walks a spread of bit patterns (every exponent, assorted mantissas) so that the fallback is
// held to the standard library beyond the hand-picked cases.
TEST(NumberText, FallbackShortestMatchesTheStandardLibraryAcrossTheRange) {
  // A fixed seed gives the same 4000 patterns on each run, so a mismatch can be reproduced.
  uint64_t state = 0x243F6A8885A308D3ull;
  for (int i = 0; i < 4000; ++i) {
    // A linear congruential step; the unsigned product wraps modulo 2^64, which is well defined
    // and wanted here.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    double d = 0.0;
    // Copying the bytes turns the bit pattern into a double without breaking the aliasing rules.
    std::memcpy(&d, &state, sizeof d);
    // NaN patterns are left out of the comparison. The continue also skips the float and integer
    // checks of this round.
    if (std::isnan(d)) {
      continue;
    }
    ASSERT_EQ(nt::detail::Shortest(d), nt::Shortest(d)) << nt::Shortest(d);
    // Takes the upper half because the low bits of such a generator repeat with short periods.
    const auto bits = static_cast<uint32_t>(state >> 32);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isnan(f)) {
      ASSERT_EQ(nt::detail::Shortest(f), nt::Shortest(f)) << nt::Shortest(f);
    }
    // Integers of all sizes, where fixed and scientific lengths meet.
    const double whole = std::ldexp(static_cast<double>(state >> 11), i % 80);
    // Shifting out 11 bits leaves 53, which a double holds exactly, and scaling by 2^0 to 2^79
    // keeps the value whole, so this covers integers up to just under 2^132.
    ASSERT_EQ(nt::detail::Shortest(whole), nt::Shortest(whole)) << nt::Shortest(whole);
  }
}

// Rounding can carry into the exponent: 999999999999999.9 with 14 decimals becomes
// 1.00000000000000e+15. The general form turns scientific once the exponent reaches the precision
// or falls below -4: at precision 15, 1e15 has exponent 15 and switches, 123456789012345 has
// exponent 14 and stays fixed, and 1e-5 switches at the low end.
TEST(NumberText, PrecisionFormsFollowPrintf) {
  const struct {
    // Each row names the public function and its fallback side by side, so one loop can mix three
    // formats and still run both.
    std::string (*format)(double, int);
    std::string (*fallback)(double, int);
    double value;
    int precision;
    const char* text;
  } cases[] = {
      {nt::Fixed, nt::detail::Fixed, 1.7976931348623157e308, 0,
       "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589"
       "558632766878171540458953514382464234321326889464182768467546703537516986049910576551282"
       "076245490090389328944075868508455133942304583236903222948165808559332123348274797826204"
       "144723168738177180919299881250404026184124858368"},
      {nt::Fixed, nt::detail::Fixed, -12.0, 0, "-12"},
      {nt::Fixed, nt::detail::Fixed, 2.5, 0, "2"},  // ties to even, as printf
      {nt::Fixed, nt::detail::Fixed, 0.125, 2, "0.12"},
      {nt::Scientific, nt::detail::Scientific, 999999999999999.9, 14, "1.00000000000000e+15"},
      {nt::Scientific, nt::detail::Scientific, -1.5e-300, 14, "-1.50000000000000e-300"},
      {nt::Scientific, nt::detail::Scientific, 9.95, 14, "9.95000000000000e+00"},
      {nt::General, nt::detail::General, 0.1, 15, "0.1"},
      {nt::General, nt::detail::General, 1e15, 15, "1e+15"},
      {nt::General, nt::detail::General, 123456789012345.0, 15, "123456789012345"},
      {nt::General, nt::detail::General, 1e-5, 15, "1e-05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.format(c.value, c.precision), c.text) << c.text;
    EXPECT_EQ(c.fallback(c.value, c.precision), c.text) << c.text;
  }
}

// The allocation-free form writes the same text, and nothing at all where it would not fit.
TEST(NumberText, ScientificIntoABufferIsScientificOrNothing) {
  for (auto* into : {&nt::ScientificTo, &nt::detail::ScientificTo}) {
    for (double value : {999999999999999.9, -1.5e-300, 9.95, 0.0, 1.7976931348623157e308}) {
      char buffer[64];
      // The return value is the number of characters written, so the string is built from that
      // length and not from a terminating zero.
      const size_t n = into(buffer, sizeof buffer, value, 14);
      EXPECT_EQ(std::string(buffer, n), nt::Scientific(value, 14));
      const std::string text = nt::Scientific(value, 14);
      // One character too few must report 0 and not a shortened number.
      EXPECT_EQ(into(buffer, text.size() - 1, value, 14), 0u) << text;
      // A buffer of exactly the text's length is enough, so no room for a terminating zero may be
      // demanded.
      EXPECT_EQ(into(buffer, text.size(), value, 14), text.size()) << text;
    }
  }
}

struct ParseCase {
  const char* text;
  // A value-initialised std::errc() stands for success.
  std::errc ec;
  size_t used;   // characters the number took
  double value;  // the value read, or what the target keeps on failure
};

// Several rows are texts that strtod reads differently: it skips the blank in " 1", accepts the
// plus in "+1" and takes "0x10" as hexadecimal. At the low end the smallest subnormal is about
// 4.94e-324; 5e-324 rounds to it, while 2e-324 is less than half of it and counts as out of range.
TEST(NumberText, ParseAcceptsWhatFromCharsAccepts) {
  // Put into the target before each parse; finding it there afterwards shows that a failed parse
  // wrote nothing.
  constexpr double kKept = 42.0;
  const double inf = std::numeric_limits<double>::infinity();
  const ParseCase cases[] = {
      {"0.1", std::errc(), 3, 0.1},
      {"-2.5e3", std::errc(), 6, -2500.0},
      {"1.e3", std::errc(), 4, 1000.0},
      {"-.5", std::errc(), 3, -0.5},
      {"1E+2", std::errc(), 4, 100.0},
      {"5e-324", std::errc(), 6, 5e-324},
      {"4e-320", std::errc(), 6, 4e-320},  // subnormal, not out of range
      {"0e999", std::errc(), 5, 0.0},
      {"1.7976931348623157e308", std::errc(), 22, 1.7976931348623157e308},
      // Partial parses: the number ends where the syntax does.
      {"12abc", std::errc(), 2, 12.0},
      {"1e", std::errc(), 1, 1.0},
      {"1e+", std::errc(), 1, 1.0},
      {"0x10", std::errc(), 1, 0.0},
      {"3.5 ", std::errc(), 3, 3.5},
      {"1,5", std::errc(), 1, 1.0},
      {"inf", std::errc(), 3, inf},
      {"-Infinity", std::errc(), 9, -inf},
      {"INFx", std::errc(), 3, inf},
      // Out of range: the whole number is taken and the target keeps its value.
      {"1e400", std::errc::result_out_of_range, 5, kKept},
      {"-1e400", std::errc::result_out_of_range, 6, kKept},
      {"1e-400", std::errc::result_out_of_range, 6, kKept},
      {"2e-324", std::errc::result_out_of_range, 6, kKept},
      // Invalid: nothing taken.
      {"abc", std::errc::invalid_argument, 0, kKept},
      {"", std::errc::invalid_argument, 0, kKept},
      {"-", std::errc::invalid_argument, 0, kKept},
      {".", std::errc::invalid_argument, 0, kKept},
      {"+1", std::errc::invalid_argument, 0, kKept},
      {" 1", std::errc::invalid_argument, 0, kKept},
      {"e5", std::errc::invalid_argument, 0, kKept},
  };
  for (const ParseCase& c : cases) {
    const size_t length = std::strlen(c.text);
    // Parse is overloaded by target type, so the casts pick the double version and give both
    // functions one pointer type for the list.
    for (auto parse :
         {static_cast<nt::ParseResult (*)(const char*, const char*, double&)>(nt::Parse),
          static_cast<nt::ParseResult (*)(const char*, const char*, double&)>(nt::detail::Parse)}) {
      double value = kKept;
      const nt::ParseResult result = parse(c.text, c.text + length, value);
      EXPECT_EQ(result.ec, c.ec) << '"' << c.text << '"';
      EXPECT_EQ(static_cast<size_t>(result.ptr - c.text), c.used) << '"' << c.text << '"';
      // Exact comparison is intended: a correctly rounded parse gives the same double as the
      // compiler's reading of the literal.
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
  }
}

TEST(NumberText, ParseReadsNanSpellings) {
  for (const char* text : {"nan", "NaN", "-nan", "nan(123)"}) {
    const size_t length = std::strlen(text);
    for (auto parse :
         {static_cast<nt::ParseResult (*)(const char*, const char*, double&)>(nt::Parse),
          static_cast<nt::ParseResult (*)(const char*, const char*, double&)>(nt::detail::Parse)}) {
      double value = 0.0;
      const nt::ParseResult result = parse(text, text + length, value);
      EXPECT_EQ(result.ec, std::errc()) << text;
      EXPECT_EQ(result.ptr, text + length) << text;
      // NaN is unequal even to itself, so isnan is the test. The sign of "-nan" is not checked.
      EXPECT_TRUE(std::isnan(value)) << text;
    }
  }
  // An unclosed parenthesis is not part of the number.
  const char* open = "nan(12";
  double value = 0.0;
  // The text has six characters; the parse must stop after "nan" and leave "(12" unread.
  EXPECT_EQ(nt::detail::Parse(open, open + 6, value).ptr, open + 3);
  EXPECT_EQ(nt::Parse(open, open + 6, value).ptr, open + 3);
}

TEST(NumberText, LongDoubleParseReachesPastTheDoubleRange) {
  for (auto parse :
       {static_cast<nt::ParseResult (*)(const char*, const char*, long double&)>(nt::Parse),
        static_cast<nt::ParseResult (*)(const char*, const char*, long double&)>(
            nt::detail::Parse)}) {
    // Slightly above the largest double, 1.7976931348623157e+308, so a parse by way of double
    // would overflow. The test needs a long double with a wider range than double.
    const char* large = "1.79769313486232E+308";
    long double value = 0.0L;
    nt::ParseResult result = parse(large, large + std::strlen(large), value);
    EXPECT_EQ(result.ec, std::errc());
    EXPECT_GT(value, static_cast<long double>(std::numeric_limits<double>::max()));

    const char* huge = "1e99999";
    // A value the text cannot yield, so the check below shows whether the overflow left the target
    // alone.
    value = 7.0L;
    result = parse(huge, huge + std::strlen(huge), value);
    EXPECT_EQ(result.ec, std::errc::result_out_of_range);
    EXPECT_EQ(result.ptr, huge + std::strlen(huge));
    EXPECT_EQ(value, 7.0L);

    // With no number at the front the end pointer must come back as the start, whereas an overflow
    // takes the whole text.
    const char* bad = "x1";
    result = parse(bad, bad + 2, value);
    EXPECT_EQ(result.ec, std::errc::invalid_argument);
    EXPECT_EQ(result.ptr, bad);
  }
}

}  // namespace
}  // namespace engine
