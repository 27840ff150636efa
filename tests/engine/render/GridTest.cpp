/*
 * Checks the conversions between grid cells and positions, in local and world space. Each test
 * sets the cell size, and where needed the gap and the object's transform, then compares corners
 * and centres or maps a position back to its cell. Positions are compared with a small tolerance,
 * cells exactly.
 */
#include "engine/render/Grid.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct GridScene {
  App app;
  Scene scene{app, 1, "t"};
  GameObject& object = scene.CreateObject("Grid");
  Grid& grid = object.AddComponent<Grid>();
};

TEST(Grid, CellToWorldIsTheLowerLeftCornerThroughTheTransform) {
  GridScene s;
  s.grid.cellSize = {1.28f, 1.28f, 0.0f};
  s.object.transform().localPosition = {10.0f, -5.0f, 0.0f};
  struct Case {
    Vector3Int cell;
    Vector3 corner;
  };
  const Case cases[] = {{{0, 0, 0}, {10.0f, -5.0f, 0.0f}},
                        {{2, 1, 0}, {12.56f, -3.72f, 0.0f}},
                        {{-1, -3, 0}, {8.72f, -8.84f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
    // With cell (2, 1), x is 10 + 2 × 1.28 = 12.56 and y is -5 + 1.28 = -3.72; the centre lies
    // half a cell, 0.64, further on each axis.
    ExpectNear(s.grid.CellToWorld(c.cell), c.corner);
    ExpectNear(s.grid.GetCellCenterWorld(c.cell), c.corner + Vector3{0.64f, 0.64f, 0.0f});
  }
}

TEST(Grid, WorldToCellRoundsDownIncludingNegativeCells) {
  GridScene s;
  s.grid.cellSize = {2.0f, 2.0f, 0.0f};
  struct Case {
    Vector3 world;
    Vector3Int cell;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, {0, 0, 0}},       {{1.99f, 3.9f, 0.0f}, {0, 1, 0}},
      {{-0.01f, -0.01f, 0.0f}, {-1, -1, 0}}, {{-2.0f, -4.0f, 0.0f}, {-1, -2, 0}},
      {{-2.01f, 5.0f, 7.0f}, {-2, 2, 0}},  // z ignored with a flat cell size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
    // Division must floor, not truncate: -0.01 / 2 is just below zero and belongs to cell -1. An
    // exact edge belongs to the cell that starts there, so -2 / 2 gives -1.
    EXPECT_EQ(s.grid.WorldToCell(c.world), c.cell);
  }
}

TEST(Grid, EveryCornerAndCentreMapsBackToItsCell) {
  GridScene s;
  // An awkward size and a moved, scaled grid, as skins and the field give.
  s.grid.cellSize = {1.28f, 0.74f, 0.0f};
  s.grid.cellGap = {0.02f, 0.0f, 0.0f};
  s.object.transform().localPosition = {-3.3f, 1.7f, 0.0f};
  s.object.transform().localScale = {1.5f, 1.5f, 1.0f};
  for (int x = -7; x <= 7; ++x) {
    for (int y = -7; y <= 7; ++y) {
      const Vector3Int cell{x, y, 0};
      // Corners are the hard case: a rounding error that lands slightly low would floor to the
      // neighbouring cell, so the conversion has to absorb it.
      ASSERT_EQ(s.grid.WorldToCell(s.grid.CellToWorld(cell)), cell) << x << "," << y;
      ASSERT_EQ(s.grid.WorldToCell(s.grid.GetCellCenterWorld(cell)), cell) << x << "," << y;
    }
  }
}

TEST(Grid, TheGapSpacesCellsApart) {
  GridScene s;
  s.grid.cellSize = {1.0f, 1.0f, 0.0f};
  s.grid.cellGap = {0.5f, 0.25f, 0.0f};
  // Cells repeat every size plus gap, 1.5 by 1.25, which puts cell (2, -2) at (3, -2.5). The
  // centre adds half the cell size without the gap, giving (3.5, -2).
  ExpectNear(s.grid.CellToLocal({2, -2, 0}), {3.0f, -2.5f, 0.0f});
  ExpectNear(s.grid.GetCellCenterLocal({2, -2, 0}), {3.5f, -2.0f, 0.0f});
  EXPECT_EQ(s.grid.LocalToCell({3.2f, -2.4f, 0.0f}), (Vector3Int{2, -2, 0}));
}

}  // namespace
}  // namespace engine
