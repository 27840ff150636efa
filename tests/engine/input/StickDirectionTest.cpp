/*
 * Feeds rows of stick readings to a StickDirection and checks what each Update returns: a
 * direction on the reading that starts a push, nothing otherwise. The results depend on earlier
 * readings, so each row gets a fresh stick and plays its positions in order. The collected moves
 * are compared as one vector.
 */
#include "engine/input/StickDirection.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace engine {
namespace {

using Dir = MoveDirection;

struct StickCase {
  const char* name;
  std::vector<Vector2> positions;  // x right, y up, one Update each
  // Needs one entry per position; a row of another length fails the comparison.
  std::vector<std::optional<Dir>> moves;
};

class StickDirectionTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickDirectionTest, APushMovesOnceUntilTheStickComesBack) {
  const StickCase& c = GetParam();
  StickDirection stick;
  std::vector<std::optional<Dir>> moves;
  for (Vector2 p : c.positions) {
    moves.push_back(stick.Update(p.x, p.y));
  }
  EXPECT_EQ(moves, c.moves) << c.name;
}

const std::optional<Dir> kNone{};

// The rows bracket two thresholds. From rest, -0.5 moves nothing while 0.9 does; during a push,
// 0.4 keeps it held while 0.3 ends it, so the 0.8 after 0.3 gives Up again.
INSTANTIATE_TEST_SUITE_P(
    Pushes, StickDirectionTest,
    ::testing::Values(StickCase{"a push right, held, let go",
                                {{0.9f, 0}, {1, 0}, {0.7f, 0.1f}, {0, 0}},
                                {Dir::Right, kNone, kNone, kNone}},
                      StickCase{"resting drift moves nothing",
                                {{0.2f, -0.1f}, {0.3f, 0.3f}, {-0.5f, 0}},
                                {kNone, kNone, kNone}},
                      StickCase{"between the thresholds a held push neither repeats nor ends",
                                {{0, 0.8f}, {0, 0.4f}, {0, 0.9f}, {0, 0.3f}, {0, 0.8f}},
                                {Dir::Up, kNone, kNone, kNone, Dir::Up}},
                      StickCase{"the stronger axis decides; y counts upwards",
                                {{-0.65f, -0.7f}, {0, 0}, {-0.9f, 0.62f}},
                                {Dir::Down, kNone, Dir::Left}},
                      StickCase{"turned to another side while held moves there",
                                {{0.9f, 0}, {0.5f, 0.8f}, {0.1f, 0.9f}},
                                {Dir::Right, Dir::Up, kNone}},
                      StickCase{"nonsense readings are ignored",
                                {{NAN, 1}, {1, INFINITY}, {0.9f, 0}},
                                {kNone, kNone, Dir::Right}}));

}  // namespace
}  // namespace engine
