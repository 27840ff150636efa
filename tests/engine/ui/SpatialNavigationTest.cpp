#include "engine/ui/SpatialNavigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

namespace engine {
namespace {

using ui_test::UiScene;

// A dialog's worth of buttons (canvas units from the canvas centre, 1080 x 1920 on 540 x 960):
//
//                                  close (350, 700)
//   one (-250, 300)    two (0, 306)    three (250, 296)   (a row of slightly uneven heights)
//                  wide (0, 0)
//   left (-300, -300)                 right (300, -300)
struct Layout : UiScene {
  Canvas& canvas = MakeCanvas("Dialog");
  Button& close = Make("close", {350, 700});
  Button& one = Make("one", {-250, 300});
  Button& two = Make("two", {0, 306});
  Button& three = Make("three", {250, 296});
  Button& wide = Make("wide", {0, 0}, {800, 100});
  Button& left = Make("left", {-300, -300});
  Button& right = Make("right", {300, -300});
  std::vector<Button*> all{&close, &one, &two, &three, &wide, &left, &right};

  Button& Make(const std::string& name, Vector2 at, Vector2 size = {200, 100}) {
    return MakeRect(canvas.gameObject(), name, at, size).gameObject().AddComponent<Button>();
  }
  static std::string Name(const Button* b) { return b ? b->gameObject().name() : "none"; }
};

TEST(SpatialNavigation, TheNearestButtonThatWayWinsAndInLineBeatsCloserAskew) {
  Layout s;
  struct Case {
    Button* from;
    MoveDirection d;
    const char* to;
  };
  const Case cases[] = {
      {&s.wide, MoveDirection::Up, "two"},      // straight above beats the nearer-askew ones
      {&s.wide, MoveDirection::Down, "left"},   // equal distances: the first listed
      {&s.one, MoveDirection::Right, "two"},    // along the row, not past it
      {&s.two, MoveDirection::Right, "three"},  // a few units lower is still that way
      {&s.three, MoveDirection::Up, "close"},
      {&s.one, MoveDirection::Left, "none"},  // nothing further left: no wrap
      {&s.close, MoveDirection::Up, "none"},  // the top
      {&s.left, MoveDirection::Right, "right"},
      {&s.right, MoveDirection::Up, "wide"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Layout::Name(SpatialNeighbour(*c.from, s.all, c.d)), c.to)
        << Layout::Name(c.from) << " " << static_cast<int>(c.d);
  }
}

TEST(SpatialNavigation, AButtonWithoutARectangleIsNeverChosen) {
  Layout s;
  GameObject& bare = s.scene.CreateObject("bare");
  Button& unplaced = bare.AddComponent<Button>();
  std::vector<Button*> among{&unplaced, &s.two};
  EXPECT_EQ(SpatialNeighbour(s.wide, among, MoveDirection::Up), &s.two);
  EXPECT_EQ(SpatialNeighbour(unplaced, s.all, MoveDirection::Up), nullptr);
}

TEST(SpatialNavigation, ReadingOrderGoesRowByRowFromTheTopAndKeepsUnevenRowsTogether) {
  Layout s;
  GameObject& bare = s.scene.CreateObject("bare");
  Button& unplaced = bare.AddComponent<Button>();
  std::vector<Button*> buttons{&s.right, &unplaced, &s.three, &s.wide,
                               &s.one,   &s.left,   &s.close, &s.two};
  SortInReadingOrder(buttons);
  std::vector<std::string> names;
  for (const Button* b : buttons) {
    names.push_back(Layout::Name(b));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"close", "one", "two", "three", "wide", "left",
                                             "right", "bare"}));
}

}  // namespace
}  // namespace engine
