/*
 * Draws small fields through a FieldDrawer and reads the tilemap layers back, to pin which tile
 * lands on which cell. The tests share one pattern: build a FieldDrawerScene, change its field or
 * skin, call the drawer, then compare positions and tile names per layer. Ground and surface
 * follow the cell's type, while shallow and water follow the bottom outline of the field. Changing
 * a cell or adding one alters only the field, so the layers show it after the next draw call.
 */
#include "game/field/FieldDrawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldDrawerFixture.h"
#include "engine/render/Tile.h"

using namespace game;

namespace field_drawer_test {
namespace {

using Positions = std::vector<engine::Vector3Int>;

// Gives the cells of one row from left to right, the order in which the scene's Positions helper
// lists them. Row(2, 3) is (0, 2), (1, 2), (2, 2), the bottom row of a 3 x 3 field.
Positions Row(int32_t y, int32_t width) {
  Positions out;
  for (int32_t x = 0; x < width; ++x) {
    out.push_back({x, y, 0});
  }
  return out;
}

// Grass lies where x + y is odd, which gives four cells on a 3 x 3 field: (1, 0), (0, 1), (2, 1)
// and (1, 2). The ground layer has a tile under those too, hence 9.
TEST(FieldDrawerTest, ThreeByThreeFieldDrawsBasesGrassAndTheBottomEdge) {
  FieldDrawerScene s;
  s.drawer->Draw();

  EXPECT_EQ(s.ground->tileCount(), 9u);
  const Positions grass{{1, 0, 0}, {0, 1, 0}, {2, 1, 0}, {1, 2, 0}};
  EXPECT_EQ(FieldDrawerScene::Positions(*s.surface), grass);
  EXPECT_EQ(FieldDrawerScene::Positions(*s.shallow), Row(2, 3));
  EXPECT_EQ(FieldDrawerScene::Positions(*s.water), Row(2, 3));

  const SkinContainer& skin = s.skin();
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 3; ++x) {
      EXPECT_EQ(FieldDrawerScene::NameAt(*s.ground, x, y), skin.groundTile) << x << "," << y;
    }
  }
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.surface, 1, 0), skin.grassTile);
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.shallow, 0, 2), skin.shallowTile);
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.water, 0, 2), skin.waterTile);
}

// Rows count downwards, so a column's lowest cell is the one with the largest y. The field grows
// to the right first, until column 3 is as high as the others, and then starts a new row at the
// left.
TEST(FieldDrawerTest, GrownFieldMovesTheEdgeUnderEachColumnsLowestCell) {
  FieldDrawerScene s;
  s.field->NewCell(false);  // (3, 0): a new column, one cell high so far
  s.drawer->Draw();
  EXPECT_EQ(s.ground->tileCount(), 10u);
  EXPECT_EQ(FieldDrawerScene::Positions(*s.shallow),
            (Positions{{3, 0, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}}));
  // The water under the short column runs on down to the other columns' water line, so the
  // field's outline stays a rectangle (water tiles hang below their position).
  EXPECT_EQ(FieldDrawerScene::Positions(*s.water),
            (Positions{{3, 0, 0}, {3, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {3, 2, 0}}));

  s.field->NewCell(false);  // (3, 1)
  s.field->NewCell(false);  // (3, 2): a 4 x 3 rectangle
  s.field->NewCell(false);  // (0, 3): the start of a new bottom row
  s.drawer->Draw();
  EXPECT_EQ(s.ground->tileCount(), 13u);
  // Column 0 now ends at row 3 and the others still at row 2, so the edge steps down by one at the
  // left. Water fills the step: columns 1 to 3 have it at rows 2 and 3, column 0 at row 3 only, 7
  // tiles in all.
  const Positions edge{{1, 2, 0}, {2, 2, 0}, {3, 2, 0}, {0, 3, 0}};
  EXPECT_EQ(FieldDrawerScene::Positions(*s.shallow), edge);
  EXPECT_EQ(
      FieldDrawerScene::Positions(*s.water),
      (Positions{{1, 2, 0}, {2, 2, 0}, {3, 2, 0}, {0, 3, 0}, {1, 3, 0}, {2, 3, 0}, {3, 3, 0}}));
  // The checkerboard goes on: (3, 0) and (0, 3) are Grass, (3, 1) is Ground.
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.surface, 3, 0), s.skin().grassTile);
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.surface, 0, 3), s.skin().grassTile);
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.surface, 3, 1), "");
}

TEST(FieldDrawerTest, EachCellTypeHasItsLook) {
  struct Case {
    CellType type;
    int32_t x, y;  // (1, 0) is a Grass position, (1, 1) a Ground one
    // Pointers to members rather than names, so that one table serves both editions: the expected
    // name is read from the skin of the scene being tested.
    std::string SkinContainer::*groundLook;
    std::string SkinContainer::*surfaceLook;  // null: nothing on the surface
  };
  const Case cases[] = {
      {CellType::Ground, 1, 1, &SkinContainer::groundTile, nullptr},
      {CellType::Grass, 1, 0, &SkinContainer::groundTile, &SkinContainer::grassTile},
      {CellType::Gold, 1, 1, &SkinContainer::groundTile, &SkinContainer::goldTile},
      {CellType::PayCell, 1, 0, &SkinContainer::addCellTile, nullptr},
      {CellType::Invisible, 1, 0, &SkinContainer::invisibleCellTile, nullptr},
  };
  for (SKINS edition : {SKINS::LUMENTA, SKINS::BRIMVALE}) {
    FieldDrawerScene s({.edition = edition});
    for (const Case& c : cases) {
      // Only the type is changed, so the look must come from the type at the time of drawing and
      // not from the cell's place on the checkerboard.
      s.field->GetCell(c.x, c.y)->type = c.type;
      s.drawer->Draw();
      const SkinContainer& skin = s.skin();
      EXPECT_EQ(FieldDrawerScene::NameAt(*s.ground, c.x, c.y), skin.*c.groundLook)
          << static_cast<int>(c.type);
      EXPECT_EQ(FieldDrawerScene::NameAt(*s.surface, c.x, c.y),
                c.surfaceLook ? skin.*c.surfaceLook : std::string())
          << static_cast<int>(c.type);
      // Gives the cell the type of its position again, so that no case leaves its type behind for
      // the next one.
      s.field->SetCellTypeByPosition(s.field->GetCell(c.x, c.y));
    }
  }
}

// (3, 0) is a Grass position, so the empty surface shows that the pay cell's own look wins there.
// The edge goes by the outline alone and is drawn as under any other cell.
TEST(FieldDrawerTest, PayCellAtTheBottomStillGetsTheEdge) {
  FieldDrawerScene s;
  s.field->NewCell(true);  // (3, 0) as a pay cell
  s.drawer->Draw();
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.ground, 3, 0), s.skin().addCellTile);
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.surface, 3, 0), "");
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.shallow, 3, 0), s.skin().shallowTile);
}

// An empty tile name gives a null tile, and the water layer then stays empty. The shallow edge
// does not depend on it and keeps its three tiles, one per column.
TEST(FieldDrawerTest, SkinWithoutWaterDrawsNoWater) {
  FieldDrawerScene s({.editSkin = [](SkinContainer& skin) { skin.waterTile.clear(); }});
  s.drawer->Draw();
  EXPECT_EQ(s.water->tileCount(), 0u);
  EXPECT_EQ(s.shallow->tileCount(), 3u);
  EXPECT_EQ(s.drawer->tiles().water, nullptr);
}

// The frames are counted from zero, so the one at index 3 is named after the skin's water tile
// with _3 added. The ground tile stands for the still ones.
TEST(FieldDrawerTest, WaterTileAnimatesThroughItsFrames) {
  FieldDrawerScene s;
  const auto& water = s.drawer->tiles().water;
  ASSERT_NE(water, nullptr);
  ASSERT_TRUE(water->animated());
  ASSERT_EQ(water->frames.size(), static_cast<size_t>(FieldTiles::kWaterFrames));
  EXPECT_EQ(water->frames[3]->name, s.skin().waterTile + "_3");
  EXPECT_EQ(s.drawer->tiles().ground->animated(), false);
}

// These two layers belong to the player's selection, not to the field's look. If Draw cleared
// them, a redraw after buying a cell would wipe the mark.
TEST(FieldDrawerTest, RedrawLeavesSelectionAndHighlightAlone) {
  FieldDrawerScene s;
  s.drawer->DrawSelection({1, 1, 0});
  // Tilemap rows go up while field rows go down, so a direct SetTile needs InverseY. Positions
  // gives field coordinates back.
  s.highlight->SetTile(InverseY({2, 2, 0}), s.drawer->tiles().similarHighlight);
  s.drawer->Draw();
  EXPECT_EQ(FieldDrawerScene::Positions(*s.selection), (Positions{{1, 1, 0}}));
  EXPECT_EQ(FieldDrawerScene::Positions(*s.highlight), (Positions{{2, 2, 0}}));
}

TEST(FieldDrawerTest, WithoutAFieldDrawClearsTheLayers) {
  FieldDrawerScene s({.fieldHeight = 0});
  // A leftover tile outside any field, set directly: the count can only reach zero if Draw clears
  // the layer even with no cells to draw.
  s.ground->SetTile({5, 5, 0}, s.drawer->tiles().ground);
  s.drawer->Draw();
  EXPECT_EQ(s.ground->tileCount(), 0u);
}

// DrawSelection takes the earlier mark away itself, so callers need no HideSelection between two
// cells.
TEST(FieldDrawerTest, SelectionMarksOneCellAtATime) {
  FieldDrawerScene s;
  s.drawer->DrawSelection({1, 2, 0});
  s.drawer->DrawSelection({0, 1, 0});
  EXPECT_EQ(FieldDrawerScene::Positions(*s.selection), (Positions{{0, 1, 0}}));
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.selection, 0, 1), s.skin().selectionTile);
  s.drawer->HideSelection();
  EXPECT_EQ(s.selection->tileCount(), 0u);
}

// An element is marked when both its family and its rank equal those of the pressed one and it is
// not in a box. Each of the other elements placed here fails exactly one of these conditions.
TEST(FieldDrawerTest, HighlightMarksOtherUnpackedEqualElementsOnly) {
  FieldDrawerScene s;
  s.PlaceElement(0, 0, ElementType::Life, 2);                  // pressed
  s.PlaceElement(1, 1, ElementType::Life, 2);                  // equal
  s.PlaceElement(2, 2, ElementType::Life, 2);                  // equal
  s.PlaceElement(0, 2, ElementType::Life, 2, BoxType::CHEST);  // equal but packed
  s.PlaceElement(1, 0, ElementType::Life, 3);                  // other rank
  s.PlaceElement(2, 0, ElementType::Inanimate, 2);             // other family
  s.drawer->HighlightSimilarElements(s.field->GetCell(2, 1));  // an empty cell: nothing
  EXPECT_EQ(s.highlight->tileCount(), 0u);

  // A mark left from an earlier press, on a cell without an equal element. It must be gone
  // afterwards, so highlighting starts by clearing.
  s.highlight->SetTile(InverseY({0, 1, 0}), s.drawer->tiles().similarHighlight);
  s.drawer->HighlightSimilarElements(s.field->GetCell(0, 0));
  EXPECT_EQ(FieldDrawerScene::Positions(*s.highlight), (Positions{{1, 1, 0}, {2, 2, 0}}));
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.highlight, 1, 1), s.skin().similarHighlightTile);

  s.drawer->ClearSimilarHighlight();
  EXPECT_EQ(s.highlight->tileCount(), 0u);
}

// DrawTileBase is the partial step for a single new cell: it touches the edge around that cell and
// leaves the rest as the last Draw made it.
TEST(FieldDrawerTest, TileBaseOfABoughtCellReplacesTheWaterAboveWithItsEdge) {
  FieldDrawerScene s;
  s.drawer->Draw();
  const engine::Vector3Int bought = s.field->NewCell(false);  // (3, 0)
  ASSERT_EQ(bought, (engine::Vector3Int{3, 0, 0}));
  s.field->NewCell(false);
  s.field->NewCell(false);
  s.drawer->Draw();
  const engine::Vector3Int below = s.field->NewCell(false);  // (0, 3)
  s.drawer->DrawTileBase(below);

  EXPECT_EQ(FieldDrawerScene::NameAt(*s.water, 0, 2), "");
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.water, 1, 2), s.skin().waterTile);
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.shallow, 0, 3), s.skin().shallowTile);
  // The rest waits for the full redraw.
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.ground, 0, 3), "");
  EXPECT_EQ(FieldDrawerScene::NameAt(*s.shallow, 0, 2), s.skin().shallowTile);
}

// With the time scale at zero a delay counted in game time would never end. The first run stops at
// 0.45 s, short of the 0.5 s delay, and the second reaches 0.55 s.
TEST(FieldDrawerTest, DelayedRedrawRunsOnRealTime) {
  FieldDrawerScene s;
  s.drawer->Draw();
  s.field->NewCell(false);
  s.app.time().timeScale = 0.0f;  // game time stands still
  s.drawer->DrawWithDelay(0.5f);
  s.Run(0.45f);
  EXPECT_EQ(s.ground->tileCount(), 9u);
  s.Run(0.1f);
  EXPECT_EQ(s.ground->tileCount(), 10u);
}

TEST(FieldDrawerTest, DelayedRedrawDiesWithTheDrawer) {
  FieldDrawerScene s;
  s.drawer->DrawWithDelay(0.2f);
  s.scene->Destroy(*s.drawer);  // the component alone; its layers stay
  s.Run(0.5f);                  // a call into it would be caught by the sanitizers
  EXPECT_EQ(s.ground->tileCount(), 0u);
}

// The anchor goes to ground and surface only.
TEST(FieldDrawerTest, SkinSetsCellSizeAndAnchorOfBaseAndSurface) {
  FieldDrawerScene s({.editSkin = [](SkinContainer& skin) {
    skin.cellSize = {1.5f, 1.25f};
    skin.tileAnchor = {0.5f, 0.25f};
  }});
  EXPECT_FLOAT_EQ(s.grid->cellSize.x, 1.5f);
  EXPECT_FLOAT_EQ(s.grid->cellSize.y, 1.25f);
  EXPECT_FLOAT_EQ(s.ground->tileAnchor.y, 0.25f);
  EXPECT_FLOAT_EQ(s.surface->tileAnchor.y, 0.25f);
  EXPECT_FLOAT_EQ(s.shallow->tileAnchor.y, -0.5f);  // the shallow layer keeps the scene's own
}

// Row 0 has its centre at y 0.5 and each further row lies one unit lower, so (2, 1) is at x 2 +
// 0.5 and y 0.5 - 1. Turning the point back with WorldToCell gives the tilemap's cell, whose row
// is inverted.
TEST(FieldDrawerTest, CellWorldPositionIsTheCellCentreWithRowsGoingDown) {
  struct Case {
    SKINS edition;
    engine::Vector3Int position;
    engine::Vector3 world;
  };
  // The second edition places the field half a unit lower.
  const Case cases[] = {
      {SKINS::LUMENTA, {0, 0, 0}, {0.5f, 0.5f, 0.0f}},
      {SKINS::LUMENTA, {2, 1, 0}, {2.5f, -0.5f, 0.0f}},
      {SKINS::BRIMVALE, {2, 1, 0}, {2.5f, -1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    FieldDrawerScene s({.edition = c.edition});
    const engine::Vector3 world = s.drawer->CellWorldPosition(c.position);
    EXPECT_FLOAT_EQ(world.x, c.world.x);
    EXPECT_FLOAT_EQ(world.y, c.world.y);
    EXPECT_EQ(s.grid->WorldToCell(world), InverseY(c.position));
  }
}

}  // namespace
}  // namespace field_drawer_test
