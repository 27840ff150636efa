/*
 * Checks the comma-terminated integer list: appending values, splitting the text and parsing each
 * piece.
 */
#include "game/persistence/IntegerList.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace game;

namespace {

TEST(IntegerListTest, EveryValueIsFollowedByAComma) {
  std::string text;
  EXPECT_EQ(text, "");
  for (int64_t v : {3, 3, -1, 0, 2147483647}) {
    IntegerList::Append(text, v);
  }
  EXPECT_EQ(text, "3,3,-1,0,2147483647,");
}

TEST(IntegerListTest, SplitKeepsTheEmptyPieceAfterTheLastComma) {
  using Pieces = std::vector<std::string_view>;
  // Three commas give four pieces. The empty last one parses as 0, so parsing every piece yields
  // one number more than was appended.
  EXPECT_EQ(IntegerList::Split("3,3,3,"), (Pieces{"3", "3", "3", ""}));
  EXPECT_EQ(IntegerList::Split(""), (Pieces{""}));
  EXPECT_EQ(IntegerList::Split("7"), (Pieces{"7"}));
  EXPECT_EQ(IntegerList::Split(",,"), (Pieces{"", "", ""}));
}

TEST(IntegerListTest, APieceThatIsNotA32BitIntegerCountsAsZero) {
  struct Case {
    const char* piece;
    int32_t value;
  };
  // One past the 32-bit maximum gives 0 instead of wrapping or clamping, so a caller cannot tell a
  // bad piece from a stored 0.
  for (const Case& c : {Case{"42", 42}, Case{"-7", -7}, Case{"+7", 7}, Case{" 5 ", 5},
                        Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483648},
                        Case{"2147483648", 0}, Case{"", 0}, Case{"x", 0}, Case{"1.5", 0},
                        Case{"3x", 0}, Case{"+-3", 0}, Case{"+", 0}, Case{"--3", 0}}) {
    EXPECT_EQ(IntegerList::ParsePiece(c.piece), c.value) << '"' << c.piece << '"';
  }
}

}  // namespace
