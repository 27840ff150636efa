/*
 * Checks that InverseY flips the sign of y alone, keeps x and z, and undoes itself when applied
 * twice.
 */
#include "game/core/InverseY.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

using engine::Vector3Int;

TEST(InverseYTest, NegatesOnlyYAndUndoesItself) {
  EXPECT_EQ(InverseY({2, 3, 0}), (Vector3Int{2, -3, 0}));
  EXPECT_EQ(InverseY({-4, -1, 7}), (Vector3Int{-4, 1, 7}));
  EXPECT_EQ(InverseY(InverseY({2, 3, 0})), (Vector3Int{2, 3, 0}));
  EXPECT_EQ(InverseY({5, 0, 0}), (Vector3Int{5, 0, 0}));
}

}  // namespace
