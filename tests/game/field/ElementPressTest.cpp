#include <gtest/gtest.h>

#include <vector>

#include "FieldDrawerFixture.h"
#include "engine/input/PointerEventData.h"
#include "engine/store/KeyValueStore.h"
#include "game/field/Element.h"

using namespace game;

namespace {

using field_drawer_test::FieldDrawerScene;
using Positions = std::vector<engine::Vector3Int>;

constexpr ElementType kI = ElementType::Inanimate;

// A press highlights the elements equal to the pressed one: after a move or a swap the element
// stands on another cell than the one its last drag started from.
struct ElementPressTest : ::testing::Test {
  ElementPressTest() {
    s.gameManager->fieldGrid = s.grid;
    s.app.store().SetInt("tutorial_complete", 1);
  }
  void Press(Element& e) {
    e.OnPointerDown({});
    e.OnPointerUp({});
    e.OnPointerDown({});
  }
  FieldDrawerScene s;
};

TEST_F(ElementPressTest, AfterASwapThePressHighlightsTheEqualsOfThePressedElement) {
  Element& a = s.PlaceElement(0, 0, kI, 1);
  Element& b = s.PlaceElement(1, 0, kI, 2);
  s.PlaceElement(2, 2, kI, 2);
  s.PlaceElement(2, 1, kI, 1);
  a.Swap(s.field->GetCell(1, 0));  // b now stands on (0, 0), a on (1, 0)
  s.Run(0.3f);

  Press(b);
  EXPECT_EQ(FieldDrawerScene::Positions(*s.highlight), (Positions{{2, 2, 0}}));
  Press(a);
  EXPECT_EQ(FieldDrawerScene::Positions(*s.highlight), (Positions{{2, 1, 0}}));
}

TEST_F(ElementPressTest, AfterAMoveThePressStillHighlightsTheEquals) {
  Element& a = s.PlaceElement(0, 0, kI, 1);
  s.PlaceElement(2, 2, kI, 1);
  a.MoveToCell(s.field->GetCell(1, 1));
  s.Run(0.3f);
  Press(a);
  EXPECT_EQ(FieldDrawerScene::Positions(*s.highlight), (Positions{{2, 2, 0}}));
}

}  // namespace
