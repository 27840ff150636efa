#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Rectangular cell layout shared by a Grid and the tile layers under it. Cell (0, 0, 0) has its
// lower-left corner at the local origin; one step along an axis is the cell size plus the gap.
struct GridLayout {
  Vector3 cellSize{1.0f, 1.0f, 0.0f};
  Vector3 cellGap{};

  // Lower-left corner of the cell.
  Vector3 CellToLocal(Vector3Int cell) const;
  // The cell holding a local point (rounded down, so negative points fall in negative cells). A
  // point a hair below a cell edge, as float arithmetic leaves it, counts as on the edge.
  Vector3Int LocalToCell(Vector3 local) const;
  // The point at `anchor` (0..1 on each axis) inside the cell.
  Vector3 CellAnchorLocal(Vector3Int cell, Vector3 anchor) const;
};

// The world grid: cell positions through the object's transform.
class Grid : public Component {
 public:
  Vector3 cellSize{1.0f, 1.0f, 0.0f};
  Vector3 cellGap{};

  GridLayout layout() const { return {cellSize, cellGap}; }

  Vector3 CellToLocal(Vector3Int cell) const { return layout().CellToLocal(cell); }
  Vector3Int LocalToCell(Vector3 local) const { return layout().LocalToCell(local); }
  // Lower-left corner of the cell in the world.
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3Int WorldToCell(Vector3 world) const;
  // The middle of the cell (half the cell size on each axis from its corner).
  Vector3 GetCellCenterLocal(Vector3Int cell) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;
};

}  // namespace engine
