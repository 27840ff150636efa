#include "game/ui/HudCanvasMatch.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

TEST(HudCanvasMatchTest, LandscapeMatchesTheHeightATallScreenTheWidthASquatOneHalfway) {
  struct Case {
    float width, height, match;
  };
  const Case cases[] = {
      {540, 960, 0.0f},    // the reference's shape
      {1080, 2340, 0.0f},  // taller: the width, so the header row keeps its width
      {800, 992, 0.5f},    // squatter
      {768, 1024, 0.5f},   // a tablet
      {1080, 1080, 0.5f},  // square: portrait
      {1280, 720, 1.0f},   // landscape
      {2340, 1080, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HudCanvasMatch::MatchFor(c.width, c.height, 1080.0f, 1920.0f), c.match)
        << c.width << "x" << c.height;
  }
}

}  // namespace
