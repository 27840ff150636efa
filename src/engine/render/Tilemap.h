#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Grid.h"
#include "engine/render/Tile.h"

namespace engine {

struct CellHash {
  size_t operator()(Vector3Int c) const {
    // Three large odd multipliers spread neighbouring cells over the buckets.
    const auto x = static_cast<uint32_t>(c.x);
    const auto y = static_cast<uint32_t>(c.y);
    const auto z = static_cast<uint32_t>(c.z);
    return static_cast<size_t>(x * 73856093u ^ y * 19349663u ^ z * 83492791u);
  }
};

// One tile layer of a grid: which tile stands on which cell. It sits on a child of the Grid's
// object (or on the Grid's object itself) and takes the cell size and gap from that grid; without
// one it lays cells out one unit square. Positions go through the layer's own transform.
class Tilemap : public Component {
 public:
  // GetComponent<Tilemap> finds it by its tag (see Component::EngineKind).
  static constexpr EngineKind kEngineKind = EngineKind::kTilemap;
  using EngineKindOwner = Tilemap;
  Tilemap() : Component(kEngineKind) {}

  using Storage = std::unordered_map<Vector3Int, std::shared_ptr<const Tile>, CellHash>;

  // Where in its cell a tile's sprite pivot is placed (0..1 per axis).
  Vector3 tileAnchor{0.5f, 0.5f, 0.0f};
  Color color = Color::White();  // tints every tile of the layer
  int sortingOrder = 0;

  // Puts the tile on the cell; a null tile clears the cell.
  void SetTile(Vector3Int cell, std::shared_ptr<const Tile> tile);
  std::shared_ptr<const Tile> GetTile(Vector3Int cell) const;
  bool HasTile(Vector3Int cell) const { return tiles_.count(cell) != 0; }
  void ClearAllTiles();
  size_t tileCount() const { return tiles_.size(); }
  const Storage& tiles() const { return tiles_; }

  // The smallest box of cells holding every tile now on the layer (empty when there are none).
  // It always fits the tiles present: clearing cells shrinks it.
  BoundsInt cellBounds() const;
  // The same box in the layer's local units: from the lower-left corner of its lowest cell to the
  // upper-right corner of its highest one. All zero when the layer is empty.
  Bounds localBounds() const;

  // The Grid on this object or its nearest ancestor; null when there is none.
  const Grid* layoutGrid() const;
  GridLayout layout() const;

  Vector3 CellToLocal(Vector3Int cell) const { return layout().CellToLocal(cell); }
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3Int WorldToCell(Vector3 world) const;
  // The tile anchor point of the cell, where a tile's sprite pivot goes.
  Vector3 GetCellCenterLocal(Vector3Int cell) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;

  // The occupied cells in the order the renderer draws them: from the top row down, each row from
  // left to right, so that a tile of a lower row overlaps the row above it.
  const std::vector<Vector3Int>& cellsInDrawOrder() const;

 private:
  Storage tiles_{};
  mutable bool boundsDirty_ = false;
  mutable BoundsInt bounds_{};
  mutable bool orderDirty_ = false;
  mutable std::vector<Vector3Int> order_{};
};

}  // namespace engine
