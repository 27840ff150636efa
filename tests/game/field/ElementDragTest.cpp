/*
 * Drags elements across a small field and checks what each drop does to the cells, the positions
 * and the events on the bus. A parameterised test covers the possible results of a single drop,
 * and the later tests cover overlapping drags, packed elements, elements still travelling and
 * elements left beside the field. A drag runs through OnBeginDrag, OnDrag and OnEndDrag, after
 * which the scene must run for a while before an element has reached its place. The cells and the
 * elements refer to each other, so the tests look at both sides. The stored tutorial flag changes
 * what a drop beside the field does and is set before the drag.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/store/KeyValueStore.h"
#include "game/field/Element.h"

using namespace game;

namespace {

using field_test::EventRecorder;
using field_test::GameSceneFixture;

enum class Outcome { Moved, Merged, Swapped, Returned, Destroyed, AskedToDestroy };

// One row of the drop table. The cases fill it by position, and three flags of the same type stand
// in a row, so a swapped pair would still compile. When outside is set, sameCell is not looked at.
struct DropCase {
  const char* name;
  int32_t draggedIndex;               // an Inanimate element dragged from (0, 0)
  std::optional<ElementId> targetId;  // what stands on the target cell (1, 1)
  BoxType targetBox;
  CellType targetType;
  bool outside;   // dropped beside the field instead of on (1, 1)
  bool sameCell;  // dropped back on (0, 0)
  bool tutorialComplete;
  Outcome outcome;
  // The exact sequence expected, limited to the four events the test's recorder listens for.
  std::vector<GameEvent> events;
};

constexpr ElementType kI = ElementType::Inanimate;

class DropTest : public ::testing::TestWithParam<DropCase> {
 protected:
  // The scene is started before the test body runs, so elements are placed on a field that is
  // already set up.
  DropTest() { game.Start(); }
  GameSceneFixture game;
};

TEST_P(DropTest, TheDropDecidesBetweenMoveMergeSwapReturnAndDestroy) {
  const DropCase c = GetParam();
  SCOPED_TRACE(c.name);
  game.app.store().SetInt("tutorial_complete", c.tutorialComplete ? 1 : 0);
  Cell* start = game.field->GetCell(0, 0);
  Cell* target = game.field->GetCell(1, 1);
  // The cell type is set before anything is placed on the cell, so a Life element finds Grass
  // under it in the case that needs it.
  target->type = c.targetType;
  Element& dragged = game.Place(0, 0, kI, c.draggedIndex);
  Element* other = nullptr;
  if (c.targetId) {
    other = &game.Place(1, 1, c.targetId->type, c.targetId->index, c.targetBox);
  }
  const engine::Vector3 startCentre = game.CentreOf(0, 0);
  const engine::Vector3 targetCentre = game.CentreOf(1, 1);
  // Drops on a cell miss its centre on purpose: an element that ends at the exact centre must have
  // been snapped there. Column -3 lies well left of the field, whose first column is 0.
  const engine::Vector3 drop = c.outside    ? game.CentreOf(-3, 1)
                               : c.sameCell ? startCentre + engine::Vector3{0.2f, 0.1f, 0.0f}
                                            : targetCentre + engine::Vector3{0.3f, -0.2f, 0.0f};
  // Created after the placing, so the log holds just what the drag itself raises.
  EventRecorder log(*game.bus, {GameEvent::MERGE, GameEvent::ELEMENT_MOVED,
                                GameEvent::ELEMENT_DESTROYED, GameEvent::ASK_TO_DESTROY_ELEMENT});

  game.DragElement(dragged, drop);
  // Checked before time runs on: the drag is over at the release, not when the element arrives.
  EXPECT_EQ(dragged.draggedItem(), nullptr);
  // Long enough for a move, swap or return to finish, so the positions below are final ones.
  game.Run(0.3f);

  switch (c.outcome) {
    case Outcome::Moved: {
      Cell* landed = c.sameCell ? start : target;
      EXPECT_EQ(landed->element, &dragged);
      EXPECT_EQ(dragged.transform().position(), c.sameCell ? startCentre : targetCentre);
      // Dropped on its own cell, the element is still held by start, so the check for an empty
      // start cell fits only a real change of cell.
      if (!c.sameCell) {
        EXPECT_EQ(start->element, nullptr);
        EXPECT_EQ(game.app.store().GetString("elements"), "1,1,0,2,0,");
      }
      // Dragging is blocked while an element travels and must be possible again once it has
      // arrived.
      EXPECT_TRUE(dragged.dragEnabled);
      break;
    }
    case Outcome::Merged:
      EXPECT_FALSE(dragged.gameObject().activeSelf());
      EXPECT_EQ(dragged.transform().position(), drop);  // it vanishes where it was dropped
      EXPECT_EQ(start->element, nullptr);
      EXPECT_EQ(target->element, other);
      // The element on the target survives and goes up one rank, here from 2 to 3, while the
      // dragged one leaves the field.
      EXPECT_EQ(other->Index(), c.targetId->index + 1);
      // The effect plays at the centre of the cell, not at the drop point, which lies 0.3 and -0.2
      // away from it.
      EXPECT_EQ(game.mergeFxPool->objects.front()->transform().position(), targetCentre);
      EXPECT_TRUE(game.mergeFxPool->objects.front()->activeSelf());
      break;
    case Outcome::Swapped:
      EXPECT_EQ(start->element, other);
      EXPECT_EQ(target->element, &dragged);
      EXPECT_EQ(dragged.transform().position(), targetCentre);
      EXPECT_EQ(other->transform().position(), startCentre);
      break;
    case Outcome::Returned:
      EXPECT_EQ(start->element, &dragged);
      // For an empty target other is null, so this also shows that nothing was put on a gold cell
      // or on (1, 1) by a drop beside the field.
      EXPECT_EQ(target->element, other);
      EXPECT_EQ(dragged.transform().position(), startCentre);
      EXPECT_TRUE(dragged.gameObject().activeSelf());
      break;
    case Outcome::Destroyed:
      EXPECT_FALSE(dragged.gameObject().activeSelf());
      EXPECT_EQ(start->element, nullptr);
      break;
    case Outcome::AskedToDestroy:
      EXPECT_TRUE(dragged.gameObject().activeSelf());
      EXPECT_EQ(start->element, &dragged);  // until the dialog decides
      EXPECT_EQ(dragged.transform().position(), drop);
      break;
  }
  // Compares order and number, not just presence: a swap must report two moves, one for each
  // element, while a return reports one.
  EXPECT_EQ(log.events, c.events);
  // Holds for every outcome, even for an element that was switched off or waits beside the field;
  // otherwise it would stay drawn at the dragged order.
  EXPECT_EQ(dragged.spriteRenderer->sortingOrder, Element::kRestingOrder);
}

using GE = GameEvent;
const CellType kGround = CellType::Ground;

// The cases come in pairs that differ in what decides the result. An equal element merges, but an
// equal one in a box sends the dragged element back. An empty ground cell takes it, an empty gold
// cell does not. Beside the field, rank 0 is destroyed at once and rank 1 raises the question
// first, yet during the tutorial ranks 0 and 4 both return. A drop on the own cell counts as a
// move and raises ELEMENT_MOVED.
INSTANTIATE_TEST_SUITE_P(Drops, DropTest,
                         ::testing::Values(DropCase{"empty cell",
                                                    2,
                                                    std::nullopt,
                                                    BoxType::NONE,
                                                    kGround,
                                                    false,
                                                    false,
                                                    true,
                                                    Outcome::Moved,
                                                    {GE::ELEMENT_MOVED}},
                                           DropCase{"own cell",
                                                    2,
                                                    std::nullopt,
                                                    BoxType::NONE,
                                                    kGround,
                                                    false,
                                                    true,
                                                    true,
                                                    Outcome::Moved,
                                                    {GE::ELEMENT_MOVED}},
                                           DropCase{"equal element",
                                                    2,
                                                    ElementId{kI, 2},
                                                    BoxType::NONE,
                                                    kGround,
                                                    false,
                                                    false,
                                                    true,
                                                    Outcome::Merged,
                                                    {GE::MERGE}},
                                           DropCase{"higher rank",
                                                    2,
                                                    ElementId{kI, 3},
                                                    BoxType::NONE,
                                                    kGround,
                                                    false,
                                                    false,
                                                    true,
                                                    Outcome::Swapped,
                                                    {GE::ELEMENT_MOVED, GE::ELEMENT_MOVED}},
                                           DropCase{"other family",
                                                    2,
                                                    ElementId{ElementType::Life, 2},
                                                    BoxType::NONE,
                                                    CellType::Grass,
                                                    false,
                                                    false,
                                                    true,
                                                    Outcome::Swapped,
                                                    {GE::ELEMENT_MOVED, GE::ELEMENT_MOVED}},
                                           DropCase{"equal but boxed",
                                                    2,
                                                    ElementId{kI, 2},
                                                    BoxType::BOX,
                                                    kGround,
                                                    false,
                                                    false,
                                                    true,
                                                    Outcome::Returned,
                                                    {GE::ELEMENT_MOVED}},
                                           DropCase{"gold cell",
                                                    2,
                                                    std::nullopt,
                                                    BoxType::NONE,
                                                    CellType::Gold,
                                                    false,
                                                    false,
                                                    true,
                                                    Outcome::Returned,
                                                    {GE::ELEMENT_MOVED}},
                                           DropCase{"outside, rank 0",
                                                    0,
                                                    std::nullopt,
                                                    BoxType::NONE,
                                                    kGround,
                                                    true,
                                                    false,
                                                    true,
                                                    Outcome::Destroyed,
                                                    {GE::ELEMENT_DESTROYED}},
                                           DropCase{"outside, rank 1",
                                                    1,
                                                    std::nullopt,
                                                    BoxType::NONE,
                                                    kGround,
                                                    true,
                                                    false,
                                                    true,
                                                    Outcome::AskedToDestroy,
                                                    {GE::ASK_TO_DESTROY_ELEMENT}},
                                           DropCase{"outside in the tutorial, rank 0",
                                                    0,
                                                    std::nullopt,
                                                    BoxType::NONE,
                                                    kGround,
                                                    true,
                                                    false,
                                                    false,
                                                    Outcome::Returned,
                                                    {GE::ELEMENT_MOVED}},
                                           DropCase{"outside in the tutorial, rank 4",
                                                    4,
                                                    std::nullopt,
                                                    BoxType::NONE,
                                                    kGround,
                                                    true,
                                                    false,
                                                    false,
                                                    Outcome::Returned,
                                                    {GE::ELEMENT_MOVED}}));

// Works with the tutorial complete, so a drop beside the field can lead to the destroy question
// instead of a plain return.
struct DragTest : ::testing::Test {
  DragTest() {
    game.Start();
    game.app.store().SetInt("tutorial_complete", 1);
  }
  GameSceneFixture game;
};

TEST_F(DragTest, TwoElementsOfTheLastRankMergeIntoOneOfTheLastRank) {
  // Indexes start at 0, so the last rank is the count minus one and no entry lies above it. A
  // merge that simply added one would leave b without an entry.
  const int32_t last = game.catalogue->GetElementsCount(kI) - 1;
  Element& a = game.Place(0, 0, kI, last);
  Element& b = game.Place(2, 0, kI, last);
  EventRecorder log(*game.bus, {GameEvent::MERGE});
  game.DragElement(a, game.CentreOf(2, 0));
  EXPECT_EQ(b.Index(), last);
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_EQ(log.Count(GameEvent::MERGE), 1);
  EXPECT_EQ(game.ActiveElements(), 1);
}

TEST_F(DragTest, ASecondDragWhileOneIsInProgressIsIgnored) {
  Element& a = game.Place(0, 0, kI, 1);
  Element& b = game.Place(2, 2, kI, 2);
  const engine::Vector3 bHome = b.transform().position();
  // Both begin without a release in between, as two fingers would. The first keeps the drag, and
  // the calls for b that follow must have no effect.
  a.OnBeginDrag(game.PointerAt(a.transform().position()));
  b.OnBeginDrag(game.PointerAt(bHome));
  EXPECT_EQ(a.draggedItem(), &a.gameObject());
  b.OnDrag(game.PointerAt(game.CentreOf(1, 0)));
  EXPECT_EQ(b.transform().position(), bHome);
  // The release of an element that never got the drag must neither move it nor end the drag of the
  // other one.
  b.OnEndDrag(game.PointerAt(game.CentreOf(1, 0)));
  EXPECT_EQ(game.field->GetCell(2, 2)->element, &b);
  EXPECT_EQ(game.field->GetCell(1, 0)->element, nullptr);
  EXPECT_EQ(a.draggedItem(), &a.gameObject());  // still a's drag

  a.OnDrag(game.PointerAt(game.CentreOf(1, 0)));
  a.OnEndDrag(game.PointerAt(game.CentreOf(1, 0)));
  EXPECT_EQ(game.field->GetCell(1, 0)->element, &a);
  EXPECT_EQ(a.draggedItem(), nullptr);
}

// The pointer takes the element 0.25 right of and 0.1 below its centre. Moving the pointer by 2
// must move the element by exactly 2; without the kept offset it would jump to the pointer and end
// at 2.25, and 0.1 too low.
TEST_F(DragTest, TheElementKeepsItsGripOffsetWhileDragged) {
  Element& a = game.Place(0, 0, kI, 1);
  const engine::Vector3 home = a.transform().position();
  const engine::Vector3 grip = home + engine::Vector3{0.25f, -0.1f, 0.0f};
  a.OnBeginDrag(game.PointerAt(grip));
  EXPECT_EQ(a.spriteRenderer->sortingOrder, Element::kDraggedOrder);
  a.OnDrag(game.PointerAt(grip + engine::Vector3{2.0f, 0.0f, 5.0f}));
  const engine::Vector3 moved = a.transform().position();
  EXPECT_FLOAT_EQ(moved.x, home.x + 2.0f);
  EXPECT_FLOAT_EQ(moved.y, home.y);
  EXPECT_FLOAT_EQ(moved.z, home.z);  // the pointer's depth is not taken
}

TEST_F(DragTest, APackedElementDoesNotMoveAndTheReleaseUnpacksIt) {
  // A packed element takes the same drag calls as a free one, but here they end in unpacking. The
  // release point on (2, 2) does not matter: the element stays on (0, 0) and no ELEMENT_MOVED is
  // raised.
  Element& chest = game.Place(0, 0, kI, 1, BoxType::CHEST);
  const engine::Vector3 home = chest.transform().position();
  EventRecorder log(*game.bus, {GameEvent::ELEMENT_MOVED, GameEvent::ELEMENT_UNBOXED});
  game.DragElement(chest, game.CentreOf(2, 2));
  game.Run(0.3f);
  EXPECT_EQ(chest.transform().position(), home);
  EXPECT_EQ(game.field->GetCell(0, 0)->element, &chest);
  EXPECT_EQ(chest.Box(), BoxType::NONE);
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::ELEMENT_UNBOXED}));
  EXPECT_EQ(chest.spriteRenderer->sortingOrder, Element::kRestingOrder);
}

// The cell under a moving element is not the cell it stands on, so picking it up on its way
// would move it off a cell that still holds it.
TEST_F(DragTest, AnElementOnItsWayToACellCannotBePickedUp) {
  Element& a = game.Place(0, 0, kI, 1);
  Element& b = game.Place(1, 0, kI, 2);
  Element& c = game.Place(0, 1, kI, 3);
  game.DragElement(a, game.CentreOf(2, 0));  // a move
  game.DragElement(b, game.CentreOf(1, 1));  // b too
  // Ranks 3 and 2 differ, so this is a swap and not a merge: b, heading for (1, 1), is sent on to
  // (0, 1).
  game.DragElement(c, game.CentreOf(1, 1));  // c swaps with b, which is still on its way
  // Far shorter than the 0.3 used to let a move finish, so all three are still between cells.
  game.Run(0.02f);
  for (Element* e : {&a, &b, &c}) {
    // The pointer goes to where the element is drawn right now, so the pick-up is refused because
    // it is travelling and not because it was missed.
    const engine::Vector3 at = e->transform().position();
    e->OnBeginDrag(game.PointerAt(at));
    e->OnDrag(game.PointerAt(game.CentreOf(2, 2)));
    e->OnEndDrag(game.PointerAt(at));
    EXPECT_EQ(e->draggedItem(), nullptr);
  }
  game.Run(0.3f);
  EXPECT_EQ(game.field->GetCell(0, 0)->element, nullptr);
  EXPECT_EQ(game.field->GetCell(1, 0)->element, nullptr);
  EXPECT_EQ(game.field->GetCell(2, 0)->element, &a);
  EXPECT_EQ(game.field->GetCell(1, 1)->element, &c);
  EXPECT_EQ(game.field->GetCell(0, 1)->element, &b);
  // The refused drags passed over (2, 2); none of them may have left an element there.
  EXPECT_EQ(game.field->GetCell(2, 2)->element, nullptr);
  EXPECT_EQ(a.transform().position(), game.CentreOf(2, 0));
  EXPECT_EQ(b.transform().position(), game.CentreOf(0, 1));
  EXPECT_EQ(c.transform().position(), game.CentreOf(1, 1));
  // The block lasts only for the journey. It must also be lifted for b, whose first move was
  // replaced by a second before it ended.
  for (Element* e : {&a, &b, &c}) {
    EXPECT_TRUE(e->dragEnabled);
  }
}

TEST_F(DragTest, ReturningAfterTheDestroyQuestionPutsTheElementBack) {
  Element& a = game.Place(0, 0, kI, 3);
  game.DragElement(a, game.CentreOf(-3, 0));
  // Takes the place of a "no" to the destroy question. Rank 3 beside the field is not destroyed at
  // once, and its start cell is still known, so it can go back.
  a.ReturnToStartCell();
  game.Run(0.3f);
  EXPECT_EQ(game.field->GetCell(0, 0)->element, &a);
  EXPECT_EQ(a.transform().position(), game.CentreOf(0, 0));
  EXPECT_TRUE(a.dragEnabled);
}

// The cells that point at the element; an element stands on exactly one while it is on the
// field and on none once it has left it.
int CellsHolding(const FieldData& field, const Element& e) {
  int n = 0;
  for (const auto& row : field.rows) {
    for (const auto& cell : row) {
      // Compares addresses, not ranks, so another element of equal rank is not counted.
      n += cell->element == &e ? 1 : 0;
    }
  }
  return n;
}

// The dragged element has rank 3 in each case, so mergesAway must be true exactly when targetIndex
// is 3.
struct SecondDragCase {
  const char* name;
  std::optional<int32_t> targetIndex;  // an Inanimate element on (1, 1), or none
  bool mergesAway;                     // the dragged element leaves the field
};

class SecondDragTest : public ::testing::TestWithParam<SecondDragCase> {
 protected:
  SecondDragTest() {
    game.Start();
    game.app.store().SetInt("tutorial_complete", 1);
  }
  GameSceneFixture game;
};

// Left beside the field while the destroy question is open, the element still stands on the
// cell it came from; a second drag must carry it from that cell.
TEST_P(SecondDragTest, AnElementLeftBesideTheFieldLeavesItsCellWhenDraggedAgain) {
  const SecondDragCase c = GetParam();
  SCOPED_TRACE(c.name);
  Element& a = game.Place(0, 0, kI, 3);
  Element* other = c.targetIndex ? &game.Place(1, 1, kI, *c.targetIndex) : nullptr;
  game.DragElement(a, game.CentreOf(-3, 0));
  // Stops the test here if the first drop already freed the cell, as the second drag would then
  // prove nothing.
  ASSERT_EQ(game.field->GetCell(0, 0)->element, &a);

  game.DragElement(a, game.CentreOf(1, 1));
  game.Run(0.3f);

  // Counting over the whole field finds a cell left pointing at the element, which a look at the
  // target alone would miss.
  EXPECT_EQ(CellsHolding(*game.field, a), c.mergesAway ? 0 : 1);
  EXPECT_EQ(a.gameObject().activeSelf(), !c.mergesAway);
  // After a swap the other element stands here. With an empty target other is null, so the same
  // line demands an empty cell, as it also must be after a merge.
  EXPECT_EQ(game.field->GetCell(0, 0)->element, c.mergesAway ? nullptr : other);
  if (!c.mergesAway) {
    EXPECT_EQ(game.field->GetCell(1, 1)->element, &a);
    EXPECT_EQ(a.transform().position(), game.CentreOf(1, 1));
  }
  if (other != nullptr) {
    EXPECT_EQ(CellsHolding(*game.field, *other), 1);
  }
  // What a merge frees goes to the next spawn, and no cell may still hold it.
  if (c.mergesAway) {
    // The merged element is handed out again by the pool as the same object. If (0, 0) still
    // pointed at it, the next spawn would stand on two cells at once.
    EXPECT_EQ(&game.pool->GetObject(), &a.gameObject());
    EXPECT_EQ(game.field->GetCell(0, 0)->element, nullptr);
  }
}

// Rank 3 moves onto an empty cell, merges away on another 3, and swaps with a 2, which then takes
// (0, 0).
INSTANTIATE_TEST_SUITE_P(Drops, SecondDragTest,
                         ::testing::Values(SecondDragCase{"onto an empty cell", std::nullopt,
                                                          false},
                                           SecondDragCase{"onto an equal element", 3, true},
                                           SecondDragCase{"onto a different element", 2, false}));

TEST_F(DragTest, AnElementNoCellHoldsCannotBeDragged) {
  Element& a = game.Place(0, 0, kI, 3);
  // The link is cut on both sides, the cell's pointer and the element's start cell, so the drag
  // has no cell to start from.
  game.field->GetCell(0, 0)->element = nullptr;
  a.startCell = nullptr;
  const engine::Vector3 home = a.transform().position();
  game.DragElement(a, game.CentreOf(2, 2));
  game.Run(0.3f);
  // Cell (2, 2) is empty and would accept a normal drop; the element must not get onto the field
  // that way.
  EXPECT_EQ(CellsHolding(*game.field, a), 0);
  EXPECT_EQ(a.transform().position(), home);
}

}  // namespace
