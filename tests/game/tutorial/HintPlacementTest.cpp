// Where the tutorial's hint goes: off the field, off the HUD, inside the screen, as near the
// field as it fits, wrapped on more lines where one line does not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/tutorial/TutorialHintLayout.h"

using namespace game;
using engine::Rect;
using engine::Vector2;

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
  return a.Overlaps(b);
}

bool Within(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

const std::vector<Vector2> kShapes = {{500, 60}, {350, 95}, {240, 125}};

struct Case {
  const char* name;
  Rect screen;
  Rect field;
  std::vector<Rect> keepClear;
  Vector2 shape;  // the one chosen
  // Where it lands, relative to the field: -1 below or left of it, +1 above or right of it.
  int vertical;
  int horizontal;
};

TEST(HintPlacementTest, TheHintLandsOffTheFieldAndTheHudNearTheField) {
  const Case cases[] = {
      // 540 x 960: header band on top, footer band below, the cells at the top of what is left,
      // the water under them: the hint goes under the last row.
      {"portrait",
       {0, 0, 540, 960},
       {75, 435, 390, 390},
       {{0, 838, 540, 122}, {0, 0, 540, 165}},
       kShapes[0],
       -1,
       0},
      // The field grown to the bottom of the free band: the only room left is above it.
      {"portrait_field_low",
       {0, 0, 540, 960},
       {75, 180, 390, 560},
       {{0, 838, 540, 122}, {0, 0, 540, 165}},
       kShapes[0],
       +1,
       0},
      // 1280 x 720: the field takes the whole height between the HUD's columns; one line is
      // too wide beside it, two lines fit under the left column.
      {"landscape",
       {0, 0, 1280, 720},
       {437, 8, 528, 704},
       {{10, 442, 306, 276}, {1117, 428, 120, 130}, {1145, 325, 64, 64}},
       kShapes[1],
       0,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HintPlacement p;
    p.screen = c.screen;
    p.field = c.field;
    p.keepClear = c.keepClear;
    p.shapes = kShapes;
    p.margin = 8.0f;
    const Rect hint = PlaceHint(p);
    EXPECT_EQ(hint.width, c.shape.x);
    EXPECT_EQ(hint.height, c.shape.y);
    EXPECT_TRUE(Within(hint, c.screen));
    EXPECT_FALSE(Overlaps(hint, c.field));
    for (const Rect& k : c.keepClear) {
      EXPECT_FALSE(Overlaps(hint, k));
    }
    if (c.vertical < 0) {
      EXPECT_LE(hint.y + hint.height, c.field.y);
    } else if (c.vertical > 0) {
      EXPECT_GE(hint.y, c.field.y + c.field.height);
    }
    if (c.horizontal < 0) {
      EXPECT_LE(hint.x + hint.width, c.field.x);
    } else if (c.horizontal > 0) {
      EXPECT_GE(hint.x, c.field.x + c.field.width);
    }
    // Near the field: no more than two steps and the margin from its edge.
    const float gap =
        std::max({c.field.y - (hint.y + hint.height), hint.y - (c.field.y + c.field.height),
                  c.field.x - (hint.x + hint.width), hint.x - (c.field.x + c.field.width)});
    EXPECT_LE(gap, p.margin + 2.0f * p.step + 1.0f);
  }
}

// A field that leaves no room anywhere: the hint covers as little of it as it can, and the
// screen's edge still holds it.
TEST(HintPlacementTest, WithoutRoomTheHintCoversTheLeastOfTheField) {
  HintPlacement p;
  const Rect screen{0, 0, 400, 400};
  const Rect field{0, 60, 400, 340};  // a strip of 60 below the cells, too low for any shape
  p.screen = screen;
  p.field = field;
  p.shapes = kShapes;
  p.margin = 8.0f;
  const Rect hint = PlaceHint(p);
  ASSERT_GT(hint.width, 0.0f);
  // One line does not fit the screen: the first shape that does.
  EXPECT_EQ(hint.width, kShapes[1].x);
  EXPECT_TRUE(Within(hint, screen));
  // As low as it goes, so only its top reaches over the cells, and under the field's middle.
  EXPECT_NEAR(hint.y, p.margin, p.step);
  EXPECT_NEAR(hint.Center().x, field.Center().x, p.step);
}

}  // namespace
