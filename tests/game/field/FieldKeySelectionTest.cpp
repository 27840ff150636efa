/*
 * Drives the field by keys alone and checks that the result matches what a pointer would do.
 * KeysOnTheField builds a running game with the selection component and the two layers it draws
 * on; the tests press Move, Submit, Delete and Cancel and read back the selected cell, the marks,
 * the game manager's selected element and the events raised. Submit on an unpacked element picks
 * it up, Move carries it, and a second Submit, Delete or Cancel lets it go. A let-go element needs
 * some game time to arrive, so the tests run the game before checking where it rests.
 */
#include "game/field/FieldKeySelection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/render/Tilemap.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/InverseY.h"
#include "game/field/Element.h"

using namespace game;

namespace {

using field_test::EventRecorder;
using field_test::GameSceneFixture;
using Dir = engine::MoveDirection;

// The two element families used here, shortened for the tables below.
constexpr ElementType kI = ElementType::Inanimate;
constexpr ElementType kL = ElementType::Life;

// The game's field with the keys' selection on it, and the drawer's mark and highlight layers so
// that what the player sees can be read back.
struct KeysOnTheField {
  explicit KeysOnTheField(int width = 3, int height = 3) : game(SKINS::LUMENTA, width, height) {
    game.Start();
    // Deleting by key works only once the lessons are done, so the scene starts with them
    // complete. The carry test overwrites this value for each of its cases.
    game.app.store().SetInt("tutorial_complete", 1);
    engine::GameObject& layers = game.scene->CreateObject("Layers");
    mark = &layers.CreateChild("Selection").AddComponent<engine::Tilemap>();
    highlight = &layers.CreateChild("Highlight").AddComponent<engine::Tilemap>();
    // The drawer has to know both layers before the keys show anything, since marks and highlights
    // are read back from these tilemaps.
    game.drawer->selectionTilemap = mark;
    game.drawer->similarElementsHighlightTilemap = highlight;
    keys = &game.scene->CreateObject("Keys").AddComponent<FieldKeySelection>();
    keys->Inject(game.scene->container());
  }

  // Gives the selected cell as "x,y" in field coordinates, or "hidden", so that a failed check
  // prints a readable place.
  std::string Cell() const {
    return keys->shown() ? std::to_string(keys->cell().x) + "," + std::to_string(keys->cell().y)
                         : "hidden";
  }
  // The tilemaps count rows upwards, hence InverseY on the way in; callers pass field coordinates
  // as everywhere else.
  bool Marked(int x, int y) const { return mark->HasTile(InverseY({x, y, 0})); }
  bool Highlighted(int x, int y) const { return highlight->HasTile(InverseY({x, y, 0})); }
  Element* Selected() const { return game.gameManager->SelectedElement(); }

  // Owns the scene in which the three components below live, so those pointers are valid only as
  // long as this member.
  GameSceneFixture game;
  engine::Tilemap* mark = nullptr;
  engine::Tilemap* highlight = nullptr;
  FieldKeySelection* keys = nullptr;
};

TEST(FieldKeySelection, TheFirstPressOnlyShowsTheSelectionOnTheTopLeftCell) {
  // Presses 0 to 3 are the four directions and press 4 is Submit. Each gets a new scene, because
  // only the very first press on a hidden selection is of interest.
  for (int press = 0; press < 5; ++press) {
    SCOPED_TRACE(press);
    KeysOnTheField s;
    EXPECT_FALSE(s.keys->shown());
    if (press < 4) {
      s.keys->Move(static_cast<Dir>(press));
    } else {
      s.keys->Submit();
    }
    EXPECT_EQ(s.Cell(), "0,0");
    EXPECT_TRUE(s.Marked(0, 0));
    // A single mark: the press that shows the selection must not also move it and leave a second
    // one behind.
    EXPECT_EQ(s.mark->tileCount(), 1u);
  }
}

// A field of rows 4, 2 and 3 cells long: the selection walks every cell it passes, stops at every
// edge (the outer ones and the ragged ends of the rows) and never wraps or jumps a gap.
TEST(FieldKeySelection, TheSelectionStopsAtEveryEdgeAndSkipsNothing) {
  KeysOnTheField s(4, 3);
  auto& rows = s.game.field->rows;
  rows[1].resize(2);  // loading builds rows of any length; these two are cut short for the test
  rows[2].resize(3);
  s.keys->Show();
  // One press and the cell expected after it. The steps build on each other, so a wrong one shifts
  // those that follow; the step number in the message points to the first.
  struct Press {
    Dir d;
    const char* to;
  };
  const Press walk[] = {
      {Dir::Up, "0,0"},    {Dir::Left, "0,0"},  {Dir::Right, "1,0"}, {Dir::Right, "2,0"},
      {Dir::Right, "3,0"}, {Dir::Right, "3,0"},  // the end of the first row: no wrap
      {Dir::Down, "3,0"},                        // nothing below, and (3, 2) is not jumped to
      {Dir::Left, "2,0"},  {Dir::Down, "2,0"},   // row 1 has no third cell
      {Dir::Left, "1,0"},  {Dir::Down, "1,1"},  {Dir::Right, "1,1"}, {Dir::Down, "1,2"},
      {Dir::Right, "2,2"}, {Dir::Right, "2,2"}, {Dir::Up, "2,2"},    {Dir::Down, "2,2"},
      {Dir::Left, "1,2"},  {Dir::Left, "0,2"},  {Dir::Left, "0,2"},  {Dir::Up, "0,1"},
      {Dir::Up, "0,0"},
  };
  int step = 0;
  for (const Press& p : walk) {
    s.keys->Move(p.d);
    EXPECT_EQ(s.Cell(), p.to) << "press " << step;
    // The mark is checked after each press as well, including those that lead nowhere: it must
    // stay on the cell and never double.
    const engine::Vector3Int at = s.keys->cell();
    EXPECT_TRUE(s.Marked(at.x, at.y)) << "press " << step;
    EXPECT_EQ(s.mark->tileCount(), 1u) << "press " << step;
    ++step;
  }
}

// Hiding drops the mark and the game manager's selected element but keeps the cell. Showing again
// restores all three, here (1, 2) with its element, where a reset would give (0, 0).
TEST(FieldKeySelection, HiddenAndShownAgainItComesBackOnTheCellSelectedLast) {
  KeysOnTheField s;
  Element& e = s.game.Place(1, 2, kI, 0);
  s.keys->Show();
  s.keys->Move(Dir::Down);
  s.keys->Move(Dir::Down);
  s.keys->Move(Dir::Right);
  EXPECT_EQ(s.Selected(), &e);
  s.keys->Hide();
  EXPECT_FALSE(s.keys->shown());
  EXPECT_EQ(s.mark->tileCount(), 0u);
  EXPECT_EQ(s.Selected(), nullptr);
  s.keys->Move(Dir::Left);  // the first press shows, and does not move
  EXPECT_EQ(s.Cell(), "1,2");
  EXPECT_EQ(s.Selected(), &e);
}

// The game manager's selected element is the one on the current cell, packed or not, and null on
// an empty cell. The highlight is worked out anew with each move, so leaving (0, 0) also clears
// the mark on (2, 0).
TEST(FieldKeySelection, TheSelectedElementAndTheHighlightOfItsEqualsFollowTheSelection) {
  KeysOnTheField s;
  Element& a = s.game.Place(0, 0, kI, 1);
  s.game.Place(2, 0, kI, 1);
  s.game.Place(1, 1, kI, 1, BoxType::BOX);  // packed: never an equal
  Element& chest = s.game.Place(2, 2, kL, 0, BoxType::CHEST);
  s.keys->Show();
  EXPECT_EQ(s.Selected(), &a);
  EXPECT_TRUE(s.Highlighted(2, 0));
  EXPECT_FALSE(s.Highlighted(0, 0));  // never the selected element's own cell
  EXPECT_FALSE(s.Highlighted(1, 1));
  s.keys->Move(Dir::Right);  // an empty cell
  EXPECT_EQ(s.Selected(), nullptr);
  EXPECT_EQ(s.highlight->tileCount(), 0u);
  s.keys->Move(Dir::Right);
  s.keys->Move(Dir::Down);
  s.keys->Move(Dir::Down);
  // A packed element is selected like any other, so that Submit can open it.
  EXPECT_EQ(s.Selected(), &chest);
  EXPECT_EQ(s.highlight->tileCount(), 0u);
}

// The game manager's selected element at the moment an event is raised: what a dialog opened by
// it reads.
struct SelectedAt {
  // The listener is handed this object's address, so an instance has to stay where it was built
  // while it listens.
  SelectedAt(EventManager& bus, GameEvent event, GameManager& manager) : gameManager(&manager) {
    listener = ScopedListener(bus, event, EventManager::Listener::Of(this, [](SelectedAt& s) {
                                s.seen = s.gameManager->SelectedElement();
                              }));
  }
  GameManager* gameManager = nullptr;
  Element* seen = nullptr;
  // Declared last and so destroyed first, while the members its callback uses still exist.
  ScopedListener listener{};
};

// What has become of the carried element and the two cells once the carry is over; each value has
// its own set of checks in the test.
enum class Outcome { Moved, Merged, Swapped, Returned, Destroyed, Asked };
// How the carry ends: Submit, Delete or Cancel.
enum class LetGo { Drop, Delete, Escape };

// One carry from (0, 0) to (1, 1): what is carried, what waits there, how it is let go and what
// must follow.
struct CarryCase {
  const char* name;
  int32_t carriedIndex;               // an Inanimate element carried from (0, 0) ...
  std::optional<ElementId> targetId;  // ... to (1, 1), which holds this
  BoxType targetBox;
  CellType targetType;
  LetGo letGo;
  bool tutorialComplete;
  Outcome outcome;
  // In the order they are raised, with repeats: a swap moves two elements and so lists
  // ELEMENT_MOVED twice.
  std::vector<GameEvent> events;
};

class CarryTest : public ::testing::TestWithParam<CarryCase> {};

// Runs the same key presses for each case and varies only the target, the way of letting go and
// the lesson state. The checks before letting go are common to all cases; those after it depend on
// the outcome.
TEST_P(CarryTest, TheCarryEndsAsADragWouldThere) {
  const CarryCase c = GetParam();
  KeysOnTheField s;
  s.game.app.store().SetInt("tutorial_complete", c.tutorialComplete ? 1 : 0);
  Cell* start = s.game.field->GetCell(0, 0);
  Cell* target = s.game.field->GetCell(1, 1);
  // Set before anything is carried, so that the drop already meets the final cell type. Gold and
  // pay cells send the element back even though they are empty.
  target->type = c.targetType;
  Element& carried = s.game.Place(0, 0, kI, c.carriedIndex);
  Element* other =
      c.targetId ? &s.game.Place(1, 1, c.targetId->type, c.targetId->index, c.targetBox) : nullptr;
  const engine::Vector3 startCentre = s.game.CentreOf(0, 0);
  const engine::Vector3 targetCentre = s.game.CentreOf(1, 1);
  // Created after the elements are placed, so the log holds only what the carry raises. Event
  // types outside this list are not recorded.
  EventRecorder log(*s.game.bus, {GameEvent::MERGE, GameEvent::ELEMENT_MOVED,
                                  GameEvent::ELEMENT_DESTROYED, GameEvent::ASK_TO_DESTROY_ELEMENT});
  SelectedAt asked(*s.game.bus, GameEvent::ASK_TO_DESTROY_ELEMENT, *s.game.gameManager);

  // Show selects (0, 0) and Submit then picks its element up. Without Show the first Submit would
  // only make the selection appear.
  s.keys->Show();
  s.keys->Submit();
  ASSERT_EQ(s.keys->carried(), &carried) << c.name;
  EXPECT_EQ(carried.draggedItem(), &carried.gameObject());  // no pointer drag meanwhile
  s.keys->Move(Dir::Right);
  s.keys->Move(Dir::Down);
  // Over (1, 1), a little above its centre: the element beneath still shows.
  const engine::Vector3 over = carried.transform().position();
  EXPECT_FLOAT_EQ(over.x, targetCentre.x) << c.name;
  EXPECT_GT(over.y, targetCentre.y) << c.name;
  EXPECT_EQ(start->element, &carried);  // still its own until let go
  // The selected element stays the carried one, even over a cell that holds another. The destroy
  // question below relies on this.
  EXPECT_EQ(s.Selected(), &carried);
  switch (c.letGo) {
    case LetGo::Drop:
      s.keys->Submit();
      break;
    case LetGo::Delete:
      EXPECT_TRUE(s.keys->Delete());
      break;
    case LetGo::Escape:
      EXPECT_TRUE(s.keys->Cancel());
      break;
  }
  EXPECT_EQ(s.keys->carried(), nullptr);
  EXPECT_EQ(carried.draggedItem(), nullptr);
  // Long enough for a moving element to arrive; the exact position checks below would fail in
  // mid-flight.
  s.game.Run(0.3f);

  switch (c.outcome) {
    case Outcome::Moved:
      EXPECT_EQ(target->element, &carried);
      EXPECT_EQ(start->element, nullptr);
      EXPECT_EQ(carried.transform().position(), targetCentre);
      break;
    case Outcome::Merged:
      EXPECT_FALSE(carried.gameObject().activeSelf());
      EXPECT_EQ(start->element, nullptr);
      EXPECT_EQ(target->element, other);
      // The target element survives and rises by one rank, here from 2 to 3, while the carried one
      // is switched off.
      EXPECT_EQ(other->Index(), c.targetId->index + 1);
      EXPECT_EQ(s.Selected(), other);  // the selection stays on the cell it was dropped on
      break;
    case Outcome::Swapped:
      EXPECT_EQ(start->element, other);
      EXPECT_EQ(target->element, &carried);
      EXPECT_EQ(carried.transform().position(), targetCentre);
      EXPECT_EQ(other->transform().position(), startCentre);
      break;
    // The element is back in its own cell and can be dragged again, and whatever is at the target
    // has not changed. Going back still counts as a move and raises one ELEMENT_MOVED.
    case Outcome::Returned:
      EXPECT_EQ(start->element, &carried);
      EXPECT_EQ(target->element, other);
      EXPECT_EQ(carried.transform().position(), startCentre);
      EXPECT_TRUE(carried.dragEnabled);
      break;
    case Outcome::Destroyed:
      EXPECT_FALSE(carried.gameObject().activeSelf());
      EXPECT_EQ(start->element, nullptr);
      break;
    // From rank 1 on, Delete only asks. The element stays active in its cell, and it must be the
    // selected one when the event is raised, since a dialog learns from that which element is
    // meant.
    case Outcome::Asked:
      EXPECT_TRUE(carried.gameObject().activeSelf());
      EXPECT_EQ(start->element, &carried);  // until the destroy question is answered
      EXPECT_EQ(asked.seen, &carried);
      break;
  }
  EXPECT_EQ(log.events, c.events) << c.name;
  // True for each outcome: the element does not keep a drawing order from the carry, and the
  // selection remains where the keys left it, even when the element itself went back to (0, 0).
  EXPECT_EQ(carried.spriteRenderer->sortingOrder, Element::kRestingOrder);
  EXPECT_EQ(s.Cell(), "1,1");
}

using GE = GameEvent;
const CellType kGround = CellType::Ground;
const BoxType kNone = BoxType::NONE;

// The cases come in near pairs that differ in what decides the outcome. An equal element merges,
// but an equal one in a chest sends the carried one back; rank 0 is destroyed at once, while rank
// 1 is asked about, even above an equal element it could merge with. In the last case the lessons
// are not complete, so Delete just puts the element back.
INSTANTIATE_TEST_SUITE_P(Carries, CarryTest,
                         ::testing::Values(CarryCase{"onto a free cell",
                                                     2,
                                                     std::nullopt,
                                                     kNone,
                                                     kGround,
                                                     LetGo::Drop,
                                                     true,
                                                     Outcome::Moved,
                                                     {GE::ELEMENT_MOVED}},
                                           CarryCase{"onto an equal element",
                                                     2,
                                                     ElementId{kI, 2},
                                                     kNone,
                                                     kGround,
                                                     LetGo::Drop,
                                                     true,
                                                     Outcome::Merged,
                                                     {GE::MERGE}},
                                           CarryCase{"onto a higher rank",
                                                     2,
                                                     ElementId{kI, 3},
                                                     kNone,
                                                     kGround,
                                                     LetGo::Drop,
                                                     true,
                                                     Outcome::Swapped,
                                                     {GE::ELEMENT_MOVED, GE::ELEMENT_MOVED}},
                                           CarryCase{"onto the other family",
                                                     2,
                                                     ElementId{kL, 2},
                                                     kNone,
                                                     CellType::Grass,
                                                     LetGo::Drop,
                                                     true,
                                                     Outcome::Swapped,
                                                     {GE::ELEMENT_MOVED, GE::ELEMENT_MOVED}},
                                           CarryCase{"onto an equal but packed one",
                                                     2,
                                                     ElementId{kI, 2},
                                                     BoxType::CHEST,
                                                     kGround,
                                                     LetGo::Drop,
                                                     true,
                                                     Outcome::Returned,
                                                     {GE::ELEMENT_MOVED}},
                                           CarryCase{"onto a gold cell",
                                                     2,
                                                     std::nullopt,
                                                     kNone,
                                                     CellType::Gold,
                                                     LetGo::Drop,
                                                     true,
                                                     Outcome::Returned,
                                                     {GE::ELEMENT_MOVED}},
                                           CarryCase{"onto the pay cell",
                                                     2,
                                                     std::nullopt,
                                                     kNone,
                                                     CellType::PayCell,
                                                     LetGo::Drop,
                                                     true,
                                                     Outcome::Returned,
                                                     {GE::ELEMENT_MOVED}},
                                           CarryCase{"put back by Escape",
                                                     2,
                                                     ElementId{kI, 2},
                                                     kNone,
                                                     kGround,
                                                     LetGo::Escape,
                                                     true,
                                                     Outcome::Returned,
                                                     {GE::ELEMENT_MOVED}},
                                           CarryCase{"Delete, rank 0",
                                                     0,
                                                     std::nullopt,
                                                     kNone,
                                                     kGround,
                                                     LetGo::Delete,
                                                     true,
                                                     Outcome::Destroyed,
                                                     {GE::ELEMENT_DESTROYED}},
                                           CarryCase{"Delete, rank 1",
                                                     1,
                                                     ElementId{kI, 1},
                                                     kNone,
                                                     kGround,
                                                     LetGo::Delete,
                                                     true,
                                                     Outcome::Asked,
                                                     {GE::ASK_TO_DESTROY_ELEMENT}},
                                           CarryCase{"Delete in the lessons",
                                                     3,
                                                     std::nullopt,
                                                     kNone,
                                                     kGround,
                                                     LetGo::Delete,
                                                     false,
                                                     Outcome::Returned,
                                                     {GE::ELEMENT_MOVED}}));

// Submit looks at the box first: a plain box is removed and a bonus chest raises its event, and
// neither is picked up. Only when no box is left does the same key start a carry, as the last
// press shows.
TEST(FieldKeySelection, EnterOnAPackedElementDoesWhatATapDoes) {
  KeysOnTheField s;
  Element& box = s.game.Place(0, 0, kI, 2, BoxType::BOX);
  Element& bonus = s.game.Place(1, 0, kL, 3, BoxType::BONUS_CHEST);
  EventRecorder log(*s.game.bus, {GE::ELEMENT_UNBOXED, GE::BONUS_CHEST_OPENED});
  // The bonus chest has to be the selected element at the moment its event is raised, not only
  // afterwards.
  SelectedAt opened(*s.game.bus, GE::BONUS_CHEST_OPENED, *s.game.gameManager);
  s.keys->Show();
  s.keys->Submit();
  EXPECT_EQ(box.Box(), BoxType::NONE);  // unpacked, not picked up
  EXPECT_EQ(s.keys->carried(), nullptr);
  s.keys->Move(Dir::Right);
  s.keys->Submit();
  EXPECT_EQ(opened.seen, &bonus);
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GE::ELEMENT_UNBOXED, GE::BONUS_CHEST_OPENED}));
  s.keys->Move(Dir::Left);
  s.keys->Submit();  // now an unpacked element: picked up
  EXPECT_EQ(s.keys->carried(), &box);
}

// Goes through three states that block a pick-up, one after the other: the element still moving,
// another element being dragged, and the clicks locked. Each is ended or waited out before the
// next, so that a refusal has one cause only.
TEST(FieldKeySelection, NothingIsPickedUpThatADragCouldNotTake) {
  KeysOnTheField s;
  Element& a = s.game.Place(0, 0, kI, 1);
  Element& b = s.game.Place(1, 0, kI, 2);
  s.keys->Show();
  s.keys->Submit();
  s.keys->Move(Dir::Down);
  s.keys->Submit();  // moved to (0, 1): on its way for kMoveTime
  s.keys->Submit();
  EXPECT_EQ(s.keys->carried(), nullptr);
  // Once the element has arrived the same press works, which shows that only the movement was in
  // the way.
  s.game.Run(0.3f);
  s.keys->Submit();
  EXPECT_EQ(s.keys->carried(), &a);
  // Puts the element back on (0, 1), where the selection still is, so the presses below would pick
  // it up if nothing prevented them.
  s.keys->Cancel();
  s.game.Run(0.3f);
  // Another element held by a pointer's drag: the keys take nothing.
  b.OnBeginDrag(s.game.PointerAt(b.transform().position()));
  s.keys->Submit();
  EXPECT_EQ(s.keys->carried(), nullptr);
  // Ends the pointer's drag where it began, leaving the lock below as the one thing that can
  // refuse the press.
  b.OnEndDrag(s.game.PointerAt(b.transform().position()));
  // A dialog open.
  s.game.gameManager->lockElementClicks = true;
  s.keys->Submit();
  EXPECT_EQ(s.keys->carried(), nullptr);
}

// Hide acts as a cancel and not as a drop. The element is over (1, 0), a free cell that would
// accept it, yet it returns to (0, 0); otherwise hiding the selection would change the field.
TEST(FieldKeySelection, HidingWhileCarryingPutsTheElementBack) {
  KeysOnTheField s;
  Element& a = s.game.Place(0, 0, kI, 1);
  s.keys->Show();
  s.keys->Submit();
  s.keys->Move(Dir::Right);
  s.keys->Hide();
  EXPECT_EQ(s.keys->carried(), nullptr);
  // The drag must be released too, or the element would count as held with no key press left to
  // let it go.
  EXPECT_EQ(a.draggedItem(), nullptr);
  s.game.Run(0.3f);
  EXPECT_EQ(a.transform().position(), s.game.CentreOf(0, 0));
  EXPECT_EQ(s.game.field->GetCell(0, 0)->element, &a);
}

}  // namespace
