#include "engine/render/Grid.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// How far below a cell edge (in cells) a point may be and still count as on it. Float products
// such as -3 * 1.28 come back as -3.8400002 and would otherwise land in the cell before.
constexpr float kEdgeSlack = 1e-4f;

int32_t AxisCell(float local, float step) {
  if (step == 0.0f) {
    return 0;
  }
  return static_cast<int32_t>(std::floor(local / step + kEdgeSlack));
}

}  // namespace

Vector3 GridLayout::CellToLocal(Vector3Int cell) const {
  return {static_cast<float>(cell.x) * (cellSize.x + cellGap.x),
          static_cast<float>(cell.y) * (cellSize.y + cellGap.y),
          static_cast<float>(cell.z) * (cellSize.z + cellGap.z)};
}

Vector3Int GridLayout::LocalToCell(Vector3 local) const {
  return {AxisCell(local.x, cellSize.x + cellGap.x), AxisCell(local.y, cellSize.y + cellGap.y),
          AxisCell(local.z, cellSize.z + cellGap.z)};
}

Vector3 GridLayout::CellAnchorLocal(Vector3Int cell, Vector3 anchor) const {
  const Vector3 corner = CellToLocal(cell);
  return {corner.x + anchor.x * cellSize.x, corner.y + anchor.y * cellSize.y,
          corner.z + anchor.z * cellSize.z};
}

Vector3 Grid::CellToWorld(Vector3Int cell) const {
  return transform().TransformPoint(CellToLocal(cell));
}

Vector3Int Grid::WorldToCell(Vector3 world) const {
  return LocalToCell(transform().InverseTransformPoint(world));
}

Vector3 Grid::GetCellCenterLocal(Vector3Int cell) const {
  return layout().CellAnchorLocal(cell, {0.5f, 0.5f, 0.5f});
}

Vector3 Grid::GetCellCenterWorld(Vector3Int cell) const {
  return transform().TransformPoint(GetCellCenterLocal(cell));
}

}  // namespace engine
