/*
 * Checks tile storage, cell geometry, draw order and frame animation. The layer tests each build a
 * fresh scene in which a grid object owns the cell size and a child object holds the tiles, so
 * positions pass through both transforms. Tiles go in through SetTile, and the bounds, counts and
 * draw order are then read back from what is left. The animation test needs no scene, since a tile
 * picks its sprite from the time alone.
 */
#include "engine/render/Tilemap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

std::shared_ptr<const Tile> MakeTile(const char* name) {
  auto tile = std::make_shared<Tile>();
  tile->sprite = Sprite::Make(name, 128, 128);
  return tile;
}

// A field grid with 1.28-unit cells and one tile layer under it.
struct LayerScene {
  // Members are built in declaration order, and each one below uses an earlier one: the scene
  // takes the app, the layer object is a child of the grid object. Reordering them would use
  // objects before they exist.
  App app;
  Scene scene{app, 1, "t"};
  GameObject& gridObject = scene.CreateObject("Grid");
  Grid& grid = gridObject.AddComponent<Grid>();
  GameObject& layerObject = gridObject.CreateChild("Ground");
  Tilemap& layer = layerObject.AddComponent<Tilemap>();
  std::shared_ptr<const Tile> ground = MakeTile("ground");
  std::shared_ptr<const Tile> grass = MakeTile("grass");

  LayerScene() { grid.cellSize = {1.28f, 1.28f, 0.0f}; }
};

TEST(Tilemap, SetGetAndClearTiles) {
  LayerScene s;
  s.layer.SetTile({0, 0, 0}, s.ground);
  s.layer.SetTile({1, -2, 0}, s.grass);
  s.layer.SetTile({1, -2, 0}, s.ground);  // replaces

  EXPECT_EQ(s.layer.GetTile({1, -2, 0}), s.ground);
  EXPECT_TRUE(s.layer.HasTile({0, 0, 0}));
  EXPECT_FALSE(s.layer.HasTile({0, 1, 0}));
  EXPECT_EQ(s.layer.GetTile({0, 1, 0}), nullptr);
  // Three calls leave two tiles, because the second write to (1, -2) replaced the first.
  EXPECT_EQ(s.layer.tileCount(), 2u);

  // A null tile removes the cell, so the count drops as well.
  s.layer.SetTile({0, 0, 0}, nullptr);
  EXPECT_FALSE(s.layer.HasTile({0, 0, 0}));
  EXPECT_EQ(s.layer.tileCount(), 1u);

  s.layer.ClearAllTiles();
  EXPECT_EQ(s.layer.tileCount(), 0u);
}

TEST(Tilemap, BoundsFitTheTilesPresentAndShrinkWhenCleared) {
  LayerScene s;
  EXPECT_TRUE(s.layer.cellBounds().empty());
  EXPECT_EQ(s.layer.localBounds(), Bounds{});

  // A 3 × 3 field with rows counted downwards: cells (x, -y).
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      s.layer.SetTile({x, -y, 0}, s.ground);
    }
  }
  // The second triple is a size, not a corner: rows -2, -1 and 0 make 3, and the single layer
  // makes 1 in z.
  EXPECT_EQ(s.layer.cellBounds(), (BoundsInt{{0, -2, 0}, {3, 3, 1}}));
  const Bounds local = s.layer.localBounds();
  EXPECT_NEAR(local.min.x, 0.0f, 1e-5f);
  // The lowest row is -2, so the box starts at -2 * 1.28 = -2.56. The top is the upper edge of row
  // 0, 1 * 1.28, not its lower edge.
  EXPECT_NEAR(local.min.y, -2.56f, 1e-5f);
  EXPECT_NEAR(local.max.x, 3.84f, 1e-5f);
  EXPECT_NEAR(local.max.y, 1.28f, 1e-5f);
  EXPECT_NEAR(local.center().x, 1.92f, 1e-5f);
  EXPECT_NEAR(local.center().y, -0.64f, 1e-5f);

  // Taking the bottom row away shrinks the box to the two rows left.
  for (int x = 0; x < 3; ++x) {
    s.layer.SetTile({x, -2, 0}, nullptr);
  }
  EXPECT_EQ(s.layer.cellBounds(), (BoundsInt{{0, -1, 0}, {3, 2, 1}}));

  s.layer.ClearAllTiles();
  EXPECT_TRUE(s.layer.cellBounds().empty());
}

TEST(Tilemap, CellCentresUseTheTileAnchorAndBothTransforms) {
  LayerScene s;
  s.gridObject.transform().localPosition = {1.0f, 2.0f, 0.0f};
  s.layerObject.transform().localPosition = {0.0f, 0.5f, 0.0f};
  s.layer.tileAnchor = {0.5f, 0.25f, 0.0f};

  const Vector3 centre = s.layer.GetCellCenterWorld({1, -1, 0});
  // Grid offset 1.0, one cell of 1.28, then the anchor's 0.5 * 1.28 = 0.64. In y the layer's own
  // 0.5 is added and the anchor gives 0.25 * 1.28 = 0.32.
  EXPECT_NEAR(centre.x, 1.0f + 1.28f + 0.64f, 1e-5f);
  EXPECT_NEAR(centre.y, 2.0f + 0.5f - 1.28f + 0.32f, 1e-5f);
  EXPECT_EQ(s.layer.WorldToCell(centre), (Vector3Int{1, -1, 0}));
  const Vector3 corner = s.layer.CellToWorld({1, -1, 0});
  EXPECT_NEAR(corner.y, 2.0f + 0.5f - 1.28f, 1e-5f);
}

TEST(Tilemap, WithoutAGridCellsAreOneUnitSquares) {
  App app;
  Scene scene(app, 1, "t");
  Tilemap& loose = scene.CreateObject("Loose").AddComponent<Tilemap>();
  EXPECT_EQ(loose.layoutGrid(), nullptr);
  // Cells are found by rounding down: -0.5 belongs to cell -1, where cutting off the fraction
  // would give 0.
  EXPECT_EQ(loose.WorldToCell({-0.5f, 2.5f, 0.0f}), (Vector3Int{-1, 2, 0}));
}

TEST(Tilemap, DrawOrderGoesFromTheTopRowDownAndLeftToRight) {
  LayerScene s;
  // The cells are set out of order, so returning them in insertion order would fail.
  for (Vector3Int c : {Vector3Int{1, -1, 0}, {0, 0, 0}, {0, -1, 0}, {1, 0, 0}}) {
    s.layer.SetTile(c, s.ground);
  }
  EXPECT_EQ(s.layer.cellsInDrawOrder(),
            (std::vector<Vector3Int>{{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {1, -1, 0}}));
  s.layer.SetTile({0, 1, 0}, s.ground);
  EXPECT_EQ(s.layer.cellsInDrawOrder().front(), (Vector3Int{0, 1, 0}));
}

TEST(Tile, AnAnimatedTileLoopsThroughItsFrames) {
  Tile water;
  water.sprite = Sprite::Make("still", 10, 10);
  // Without frames the still sprite is shown at any time.
  EXPECT_EQ(water.SpriteAt(3.0), water.sprite.get());

  water.frames = {Sprite::Make("a", 10, 10), Sprite::Make("b", 10, 10), Sprite::Make("c", 10, 10)};
  water.framesPerSecond = 4.0f;
  struct Case {
    double seconds;
    const char* frame;
  };
  // At 4 frames a second each frame lasts 0.25 s and the loop 0.75 s. For 10.25 s, 41 frames have
  // passed and 41 % 3 = 2 gives "c". A negative time stays on the first frame instead of wrapping
  // backwards.
  for (const Case& c : {Case{0.0, "a"}, Case{0.24, "a"}, Case{0.25, "b"}, Case{0.6, "c"},
                        Case{0.75, "a"}, Case{10.25, "c"}, Case{-1.0, "a"}}) {
    EXPECT_EQ(water.SpriteAt(c.seconds)->name, c.frame) << c.seconds << " s";
  }
}

}  // namespace
}  // namespace engine
