/*
 * Checks that ForEach calls its function on the items in order and hands over the items
 * themselves, so that the function can change them.
 */
#include "game/core/ForEach.h"

#include <gtest/gtest.h>

#include <list>
#include <ranges>
#include <vector>

using namespace game;

namespace {

TEST(ForEachTest, VisitsEveryItemInOrderAndCanChangeThem) {
  std::list<int> items{3, 1, 2};
  std::vector<int> seen;
  ForEach(items, [&seen](int& item) {
    seen.push_back(item);
    item *= 10;
  });
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(items, (std::list<int>{30, 10, 20}));

  int count = 0;
  // This view yields plain ints, hence the parameter by value.
  ForEach(std::views::iota(0, 0), [&count](int) { ++count; });  // an empty range
  EXPECT_EQ(count, 0);
}

}  // namespace
