/*
 * Checks the field's grid: how it is built and grows, which cells count as existing or free, and
 * what the queries over cells and elements return. Tests build a field of a given size, then add
 * cells or put elements straight into them, and compare the answers with positions worked out by
 * hand. Reading order, row by row from the top and left to right within a row, decides the order
 * of returned lists, ties for the highest rank and the numbering of free cells. Random draws are
 * tested by seeding the app's random source that the field shares.
 */
#include "game/field/FieldData.h"

#include <gtest/gtest.h>

#include <set>

#include "FieldDataTestSupport.h"
#include "game/core/GameManager.h"

using namespace game;

namespace {

using engine::Vector3Int;

struct FieldDataTest : FieldFixtureBase, ::testing::Test {};

// Lists the row lengths from the top down. Only the last row or the last column can be incomplete
// while the field grows, so this list describes its whole shape.
std::vector<int32_t> RowLengths(const FieldData& f) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < f.GetMaxHeight(); ++i) {
    out.push_back(f.GetRowLength(i));
  }
  return out;
}

TEST_F(FieldDataTest, AFreshFieldIsACheckerboardAndIsAnnouncedOnce) {
  field.BuildEmpty(3, 3);
  const CellType G = CellType::Ground;
  const CellType S = CellType::Grass;
  // Indexed [y][x], as the rows are written. A cell is Ground when x + y is even and Grass when it
  // is odd.
  const CellType expected[3][3] = {{G, S, G}, {S, G, S}, {G, S, G}};
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 3; ++x) {
      const Cell* cell = field.GetCell(x, y);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->type, expected[y][x]) << x << "," << y;
      EXPECT_EQ(cell->position, (Vector3Int{x, y, 0}));
      EXPECT_EQ(cell->element, nullptr);
    }
  }
  // Building raises a single event for the whole field; the nine cells are not announced one by
  // one.
  EXPECT_EQ(events.built, 1);
  EXPECT_EQ(events.newCells, 0);
}

TEST_F(FieldDataTest, AFieldWithoutRowsHasNoNextPositionAndNothingToFind) {
  // All three coordinates are -1 when there is no row to extend, so callers must check for this
  // before using the position as a cell.
  EXPECT_EQ(field.GetNextCellPosition(), (Vector3Int{-1, -1, -1}));
  EXPECT_EQ(field.GetMaxWidth(), 0);
  EXPECT_EQ(field.GetLastRowLength(), 0);
  EXPECT_FALSE(field.HasFreeCell());
  EXPECT_EQ(field.GetRandomFreeCell(), nullptr);
  EXPECT_EQ(field.GetRandomElement(), nullptr);
  EXPECT_EQ(field.GetCell(0, 0), nullptr);
}

TEST_F(FieldDataTest, GrowsColumnsFromSquaresAndRowsFromWideRectanglesKeepingTheCheckerboard) {
  field.BuildEmpty(3, 3);
  Cell* corner = field.GetCell(0, 0);
  // A square gains a column from the top down, and a field one wider than tall gains a row from
  // the left. From 3 x 3: three cells make it 4 x 3, four make 4 x 4, four make 5 x 4, five make 5
  // x 5, and the last four begin a sixth column.
  const Vector3Int expected[] = {{3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {0, 3, 0}, {1, 3, 0},
                                 {2, 3, 0}, {3, 3, 0}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0},
                                 {4, 3, 0}, {0, 4, 0}, {1, 4, 0}, {2, 4, 0}, {3, 4, 0},
                                 {4, 4, 0}, {5, 0, 0}, {5, 1, 0}, {5, 2, 0}, {5, 3, 0}};
  std::vector<Cell*> made;
  int step = 0;
  for (const Vector3Int& p : expected) {
    ++step;
    // The position and type are asked for before the cell is made, so the preview must agree with
    // what NewCell then does.
    ASSERT_EQ(field.GetNextCellPosition(), p) << "step " << step;
    const CellType kind = (p.x + p.y) % 2 == 0 ? CellType::Ground : CellType::Grass;
    EXPECT_EQ(field.GetNextCellType(), kind) << "step " << step;
    ASSERT_EQ(field.NewCell(false), p) << "step " << step;
    Cell* cell = field.GetCell(p);
    ASSERT_NE(cell, nullptr) << "step " << step;
    EXPECT_EQ(cell->type, kind) << "step " << step;
    EXPECT_EQ(cell->position, p);
    EXPECT_EQ(events.newCells, step);
    made.push_back(cell);
  }
  // Cells are never moved by growth: every pointer handed out still names its own position.
  EXPECT_EQ(field.GetCell(0, 0), corner);
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i]->position, expected[i]);
    EXPECT_EQ(field.GetCell(expected[i]), made[i]);
  }
  // The sixth column has four of its five cells, so the bottom row is one shorter. The total is 9
  // + 20 = 29.
  EXPECT_EQ(RowLengths(field), (std::vector<int32_t>{6, 6, 6, 6, 5}));
  EXPECT_EQ(field.GetNumberOfCells(), 29);
}

TEST_F(FieldDataTest, TheNextCellOfAFullWideFieldStartsANewRowAddedFirst) {
  field.BuildEmpty(4, 3);
  EXPECT_EQ(field.GetNextCellPosition(), (Vector3Int{0, 3, 0}));
  EXPECT_EQ(field.GetNextCellType(), CellType::Grass);
  EXPECT_EQ(field.NewCell(false), (Vector3Int{0, 3, 0}));
  EXPECT_EQ(RowLengths(field), (std::vector<int32_t>{4, 4, 4, 1}));
}

TEST_F(FieldDataTest, APayCellTakesNoElementsUntilItIsActivated) {
  field.BuildEmpty(3, 3);
  const Vector3Int p = field.NewCell(true);
  Cell* pay = field.GetCell(p);
  ASSERT_NE(pay, nullptr);
  EXPECT_EQ(pay->type, CellType::PayCell);
  EXPECT_EQ(events.newCells, 1);
  // GetCell returns the pay cell, yet CellExists denies it and the count stays at 9. Code that
  // needs a usable cell must therefore ask CellExists, not just test the pointer.
  EXPECT_FALSE(field.CellExists(p));
  EXPECT_EQ(field.GetNumberOfCells(), 9);
  EXPECT_EQ(field.GetNumberOfCellsOfType(CellType::PayCell), 1);
  pay->type = CellType::Invisible;  // being bought
  EXPECT_FALSE(field.CellExists(p));
  // Activation gives the cell the kind its position calls for and raises NEW_CELL_CREATED a second
  // time, so listeners hear of the same cell both when it is offered and when it becomes usable.
  field.ActivateCell(pay);
  EXPECT_EQ(pay->type, CellType::Grass);  // (3, 0)
  EXPECT_TRUE(field.CellExists(p));
  EXPECT_EQ(events.newCells, 2);
  EXPECT_EQ(field.GetNumberOfCells(), 10);
}

TEST_F(FieldDataTest, TheNextCellToBuyIsThePayCellWhenThereIsOne) {
  field.BuildEmpty(3, 3);
  auto& manager = scene.CreateObject("GameManager").AddComponent<GameManager>();
  // The fixture's own field has no game manager, so a second field is made with one to reach the
  // pay cell it holds.
  FieldData withManager(bus, config, &manager, app.random(), app.tweens());
  withManager.BuildEmpty(4, 4);  // next position (4, 0): Ground
  EXPECT_EQ(withManager.GetNextCellType(), CellType::Ground);
  // Chosen so that the two kinds differ: 1 + 2 is odd and gives Grass, while the next position (4,
  // 0) gives Ground. The answer thus tells which cell was consulted.
  manager.buyCell = withManager.GetCell(1, 2);  // a pay cell elsewhere: Grass
  EXPECT_EQ(withManager.GetNextCellType(), CellType::Grass);
}

TEST_F(FieldDataTest, SettingTheTypeByPositionRestoresTheOrdinaryKind) {
  field.BuildEmpty(3, 3);
  Cell* cell = field.GetCell(2, 1);
  cell->type = CellType::Gold;
  field.SetCellTypeByPosition(cell);
  EXPECT_EQ(cell->type, CellType::Grass);
}

TEST_F(FieldDataTest, ShapeQueriesAnswerNoneOrMinusOneOutsideTheRows) {
  field.BuildEmpty(3, 3);
  field.NewCell(false);
  field.NewCell(false);  // rows 4, 4, 3
  EXPECT_EQ(field.GetMaxWidth(), 4);
  EXPECT_EQ(field.GetMaxHeight(), 3);
  EXPECT_EQ(field.GetLastRowLength(), 3);
  EXPECT_FALSE(field.LastColumnComplete());

  // Column 3 is missing its bottom cell, so its height is 2. A column past the right edge has
  // height 0, but -1 yields the full height of 3, unlike a bad row index, which yields -1.
  const std::pair<int32_t, int32_t> columnHeights[] = {{-1, 3}, {0, 3}, {2, 3}, {3, 2}, {4, 0}};
  for (const auto& [column, height] : columnHeights) {
    EXPECT_EQ(field.GetColumnHeight(column), height) << column;
  }
  const std::pair<int32_t, int32_t> rowLengths[] = {{-1, -1}, {0, 4}, {2, 3}, {3, -1}};
  for (const auto& [row, length] : rowLengths) {
    EXPECT_EQ(field.GetRowLength(row), length) << row;
    EXPECT_EQ(field.GetRow(row) == nullptr, length == -1) << row;
  }
  struct At {
    int32_t x, y;
    bool there;
  };
  const At cells[] = {{3, 1, true},  {3, 2, false}, {-1, 0, false}, {0, -1, false},
                      {0, 3, false}, {4, 0, false}, {0, 0, true},   {2, 2, true}};
  for (const At& c : cells) {
    EXPECT_EQ(field.GetCell(c.x, c.y) != nullptr, c.there) << c.x << "," << c.y;
    EXPECT_EQ(field.CellExists(c.x, c.y), c.there) << c.x << "," << c.y;
    EXPECT_EQ(field.CellExists(Vector3Int{c.x, c.y, 0}), c.there);
  }
  // Fills (3, 2), the one gap in the last column.
  field.NewCell(false);
  EXPECT_TRUE(field.LastColumnComplete());
}

TEST_F(FieldDataTest, AGoldCellCountsAsACellButIsNeverFree) {
  field.BuildEmpty(2, 1);
  field.GetCell(0, 0)->type = CellType::Gold;
  EXPECT_TRUE(field.CellExists(0, 0));
  EXPECT_EQ(field.GetNumberOfCells(), 2);
  EXPECT_EQ(field.GetNumberOfCellsOfType(CellType::Gold), 1);
  // Repeated draws, since a single one could miss the gold cell by luck.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(field.GetRandomFreeCell(), field.GetCell(1, 0));
  }
  Put(1, 0, ElementType::Life, 0);
  EXPECT_FALSE(field.HasFreeCell());
  EXPECT_EQ(field.GetRandomFreeCell(), nullptr);
}

TEST_F(FieldDataTest, TheDrawTakesTheKthFreeCellWithKBelowCountMinusOne) {
  field.BuildEmpty(3, 3);
  Put(0, 0, ElementType::Life, 0);
  Put(2, 1, ElementType::Inanimate, 1, BoxType::CHEST);  // boxed still occupies
  field.GetCell(1, 2)->type = CellType::PayCell;
  // Free in reading order: (1,0) (2,0) (0,1) (1,1) (0,2) (2,2).
  const Vector3Int freeCells[] = {{1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {2, 2, 0}};
  app.random().Seed(1234);
  // A twin generator with the same seed predicts each draw. The two stay in step only while
  // GetRandomFreeCell takes exactly one Range(0, count - 1) from the shared source; with six free
  // cells the upper bound is 5 and is itself excluded, so k runs from 0 to 4.
  engine::Random reference(1234);
  std::map<int, int> seen;
  for (int i = 0; i < 600; ++i) {
    const int k = reference.Range(0, 5);
    Cell* cell = field.GetRandomFreeCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->position, freeCells[k]) << "draw " << i;
    ++seen[k];
  }
  // Every free cell but the last comes out.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.count(5), 0u);
}

TEST_F(FieldDataTest, OfTwoFreeCellsTheFirstIsAlwaysChosen) {
  field.BuildEmpty(3, 1);
  Put(0, 0, ElementType::Life, 0);
  // With two free cells the range is 0 to 1 with the upper end left out, so k is 0 whatever the
  // seed.
  for (uint32_t seed = 0; seed < 50; ++seed) {
    app.random().Seed(seed);
    EXPECT_EQ(field.GetRandomFreeCell(), field.GetCell(1, 0));
  }
}

TEST_F(FieldDataTest, TheOnlyFreeCellAmongNineHundredIsAlwaysFound) {
  field.BuildEmpty(30, 30);
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 30; ++x) {
      Put(x, y, ElementType::Inanimate, 0);
    }
  }
  EXPECT_EQ(field.GetRandomFreeCell(), nullptr);
  // The first cell, one in the middle and the very last. With one free cell, count - 1 is 0, and
  // the draw must still return that cell.
  for (const Vector3Int p : {Vector3Int{0, 0, 0}, Vector3Int{17, 11, 0}, Vector3Int{29, 29, 0}}) {
    Cell* hole = field.GetCell(p);
    Element* taken = hole->element;
    hole->element = nullptr;
    for (uint32_t seed = 0; seed < 20; ++seed) {
      app.random().Seed(seed);
      EXPECT_EQ(field.GetRandomFreeCell(), hole);
    }
    // Refilled before the next position is tried, so there is never more than one hole.
    hole->element = taken;
  }
}

TEST_F(FieldDataTest, ElementQueriesFollowFamilyRankAndBox) {
  field.BuildEmpty(4, 2);
  Element* a = Put(0, 0, ElementType::Life, 3);
  Element* boxedHigh = Put(1, 0, ElementType::Life, 9, BoxType::BOX);
  Element* b = Put(3, 0, ElementType::Inanimate, 3);
  Element* c = Put(0, 1, ElementType::Life, 3);
  Element* d = Put(2, 1, ElementType::Inanimate, 0);

  EXPECT_EQ(field.GetBusyCells(),
            (std::vector<Cell*>{field.GetCell(0, 0), field.GetCell(1, 0), field.GetCell(3, 0),
                                field.GetCell(0, 1), field.GetCell(2, 1)}));
  // The packed element is missing here although its cell is listed as busy above: busy means
  // occupied, while GetElements returns only unpacked ones.
  EXPECT_EQ(field.GetElements(), (std::vector<Element*>{a, b, c, d}));
  EXPECT_EQ(field.GetElements(ElementType::Life), (std::vector<Element*>{a, c}));
  EXPECT_EQ(field.FindCellsWithElementsWithId({ElementType::Life, 3}),
            (std::vector<Cell*>{field.GetCell(0, 0), field.GetCell(0, 1)}));
  EXPECT_TRUE(field.FindCellsWithElementsWithId({ElementType::Life, 9}).empty());
  // The highest rank counts packed elements too; equals go to the first in reading order.
  EXPECT_EQ(field.GetMaximumElementOfType(ElementType::Life), boxedHigh);
  EXPECT_EQ(field.GetMaximumElementOfType(ElementType::Inanimate), b);
  // Now all three Life elements have rank 3, and the one at (0, 0) wins as the first in reading
  // order.
  boxedHigh->id.index = 3;
  EXPECT_EQ(field.GetMaximumElementOfType(ElementType::Life), a);
}

TEST_F(FieldDataTest, TheMaximumOfAFamilyOfFirstRanksIsNone) {
  field.BuildEmpty(3, 1);
  Put(0, 0, ElementType::Life, 0);
  Put(1, 0, ElementType::Life, 0);
  Put(2, 0, ElementType::Inanimate, 4);
  // Rank 0 does not qualify as a maximum, so callers must expect null even when the family is
  // present. The Inanimate element of rank 4 must not be returned in its place.
  EXPECT_EQ(field.GetMaximumElementOfType(ElementType::Life), nullptr);
}

TEST_F(FieldDataTest, ARandomElementMayBeAnyHeldOnePackedOrNot) {
  field.BuildEmpty(3, 2);
  const std::set<Element*> placed = {Put(0, 0, ElementType::Life, 0),
                                     Put(2, 0, ElementType::Life, 1, BoxType::CHEST),
                                     Put(1, 1, ElementType::Inanimate, 2)};
  app.random().Seed(7);
  std::set<Element*> drawn;
  for (int i = 0; i < 200; ++i) {
    Element* e = field.GetRandomElement();
    ASSERT_TRUE(placed.count(e));
    drawn.insert(e);
  }
  // Unlike the draw of a free cell, this one can also return the last candidate, so all three must
  // turn up.
  EXPECT_EQ(drawn, placed);
}

TEST_F(FieldDataTest, ProfitPerSecondCountsOnlyUnpackedElementsOfTheFamily) {
  field.BuildEmpty(3, 2);
  Put(0, 0, ElementType::Life, 2);
  Put(1, 0, ElementType::Life, 11);
  Put(2, 0, ElementType::Life, 5, BoxType::BONUS_CHEST);
  Put(0, 1, ElementType::Inanimate, 4);
  // Sums one payout of each unpacked Life element and divides by the fixture's period of 5
  // seconds. The chest of rank 5 adds nothing.
  const double expected =
      (Element::ProfitOf({ElementType::Life, 2}) + Element::ProfitOf({ElementType::Life, 11})) /
      5.0;
  EXPECT_DOUBLE_EQ(field.GetProfitPerSecond(ElementType::Life), expected);
  EXPECT_DOUBLE_EQ(field.GetProfitPerSecond(ElementType::Inanimate),
                   Element::ProfitOf({ElementType::Inanimate, 4}) / 5.0);
}

}  // namespace
