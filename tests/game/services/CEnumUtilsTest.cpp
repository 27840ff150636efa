/*
 * Pins down how enumeration members are listed and how text is turned into one, using GameEvent as
 * the sample. The value list is compared with a hand-built sequence of numbers. The reading calls
 * then fall into two groups: Parse with one argument is lenient about case, blanks and digits and
 * asserts on failure, while TryParse and Parse with a default match exact names and fall back to a
 * given value.
 */
#include "game/services/CEnumUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/core/GameEvent.h"

using namespace game;

namespace {

using E = GameEvent;

// Usable at compile time, like the enumeration itself.
static_assert(CEnumUtils::GetValues<E>().front() == E::EMPTY_LEVEL_BUILT);
static_assert(CEnumUtils::GetValues<E>().back() == E::CHEST_FILED);

TEST(CEnumUtilsTest, ValuesAreTheTableInAscendingOrderWithItsGaps) {
  std::vector<int32_t> expected;
  for (int32_t v = 0; v <= 48; ++v) {
    expected.push_back(v);
  }
  // The gaps are 49 to 51, 54 to 55 and 72, so the count is 49 + 2 + 16 + 1 = 68, the length
  // expected below.
  expected.insert(expected.end(), {52, 53});
  for (int32_t v = 56; v <= 71; ++v) {
    expected.push_back(v);
  }
  expected.push_back(73);

  std::vector<int32_t> numbers;
  for (E e : CEnumUtils::GetValues<E>()) {
    numbers.push_back(static_cast<int32_t>(e));
  }
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(CEnumUtils::GetLength<E>(), 68);
}

TEST(CEnumUtilsTest, NamesKeepTheirSpelling) {
  struct Named {
    const char* name;
    int32_t value;
  };
  for (const Named n :
       {Named{"LOADNIG_COMPLETED", 9}, Named{"TEMPORARY_MULTIPLIER_DEACTIVTED", 33},
        Named{"GDRP_DLG_NEED_SHOW", 63}, Named{"CRYSTAL_SHOP_FILED", 64}, Named{"CHEST_FILED", 73},
        Named{"OPTIONS_VIBRATION_TOGGLE", 52}, Named{"ELEMENT_FOR_AD_ALLOWED", 56}}) {
    // Starts at MERGE, which is 5 and is none of the numbers above, so a parse that succeeds
    // without writing its result is caught.
    E parsed = E::MERGE;
    EXPECT_TRUE(CEnumUtils::TryParse(n.name, parsed)) << n.name;
    EXPECT_EQ(static_cast<int32_t>(parsed), n.value) << n.name;
  }
  // Every listed name is distinct and finds its own value.
  for (const auto& entry : EnumTraits<E>::entries) {
    E parsed = E::MERGE;
    EXPECT_TRUE(CEnumUtils::TryParse(entry.name, parsed));
    EXPECT_EQ(parsed, entry.value) << entry.name;
  }
}

TEST(CEnumUtilsTest, ParseIgnoresCaseAndAcceptsNumbers) {
  EXPECT_EQ(CEnumUtils::Parse<E>("MERGE"), E::MERGE);
  EXPECT_EQ(CEnumUtils::Parse<E>("merge"), E::MERGE);
  // Blanks and tabs around the name are dropped before the caseless match.
  EXPECT_EQ(CEnumUtils::Parse<E>(" Level_Up\t"), E::LEVEL_UP);
  EXPECT_EQ(CEnumUtils::Parse<E>("5"), E::MERGE);
  EXPECT_EQ(CEnumUtils::Parse<E>("+22"), E::LEVEL_UP);
  // A number needs no name, as with the platform's parse.
  EXPECT_EQ(static_cast<int32_t>(CEnumUtils::Parse<E>("50")), 50);
  EXPECT_EQ(static_cast<int32_t>(CEnumUtils::Parse<E>("-3")), -3);
}

TEST(CEnumUtilsDeathTest, ParseOfUnknownNameIsAProgrammerError) {
  // Where NDEBUG is defined this macro just runs the statement, so the message is checked in
  // builds with assertions.
  EXPECT_DEBUG_DEATH(CEnumUtils::Parse<E>("NO_SUCH_EVENT"), "no member");
  EXPECT_DEBUG_DEATH(CEnumUtils::Parse<E>("5x"), "not a number");
  EXPECT_DEBUG_DEATH(CEnumUtils::Parse<E>("99999999999"), "not a number");
}

TEST(CEnumUtilsTest, TryParseIsCaseSensitiveAndSetsTheDefault) {
  E out = E::MERGE;
  EXPECT_FALSE(CEnumUtils::TryParse("merge", out, E::LEVEL_UP));
  EXPECT_EQ(out, E::LEVEL_UP);
  EXPECT_FALSE(CEnumUtils::TryParse("5", out, E::LEVEL_UP));  // names only
  EXPECT_EQ(out, E::LEVEL_UP);
  EXPECT_TRUE(CEnumUtils::TryParse("NO_MORE_SPACE", out, E::LEVEL_UP));
  EXPECT_EQ(out, E::NO_MORE_SPACE);

  // With no third argument a failure still writes the result: the NO_MORE_SPACE left from the call
  // above is replaced.
  EXPECT_FALSE(CEnumUtils::TryParse("Merge", out));
  EXPECT_EQ(out, E::EMPTY_LEVEL_BUILT);  // the zero value
}

TEST(CEnumUtilsTest, ParseWithDefaultNeverFails) {
  EXPECT_EQ(CEnumUtils::Parse("", E::LEVEL_UP), E::LEVEL_UP);
  EXPECT_EQ(CEnumUtils::Parse(std::string_view{}, E::LEVEL_UP), E::LEVEL_UP);
  // Giving a default also switches to exact matching: the same text without a default parses as
  // MERGE.
  EXPECT_EQ(CEnumUtils::Parse("merge", E::LEVEL_UP), E::LEVEL_UP);
  EXPECT_EQ(CEnumUtils::Parse("NO_SUCH_EVENT", E::LEVEL_UP), E::LEVEL_UP);
  EXPECT_EQ(CEnumUtils::Parse("MERGE", E::LEVEL_UP), E::MERGE);
}

}  // namespace
