/*
 * Stores a layer's tiles sparsely by cell and derives two cached results from them, the bounding
 * box and the draw order. Edits only mark the caches dirty; the next cellBounds or
 * cellsInDrawOrder call rebuilds its own. Those const calls therefore write to the object and must
 * not run on several threads at once.
 */
#include "engine/render/Tilemap.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Tilemap::SetTile(Vector3Int cell, std::shared_ptr<const Tile> tile) {
  if (!tile) {
    if (tiles_.erase(cell) != 0) {
      boundsDirty_ = orderDirty_ = true;
    }
    return;
  }
  auto [it, inserted] = tiles_.try_emplace(cell, tile);
  if (!inserted) {
    // Swapping the tile on an occupied cell changes no cell position, so both caches stay valid.
    // try_emplace was given a copy, so `tile` can still be moved from here.
    it->second = std::move(tile);
    return;
  }
  boundsDirty_ = orderDirty_ = true;
}

std::shared_ptr<const Tile> Tilemap::GetTile(Vector3Int cell) const {
  auto it = tiles_.find(cell);
  return it == tiles_.end() ? nullptr : it->second;
}

void Tilemap::ClearAllTiles() {
  if (tiles_.empty()) {
    return;
  }
  tiles_.clear();
  boundsDirty_ = orderDirty_ = true;
}

BoundsInt Tilemap::cellBounds() const {
  if (!boundsDirty_) {
    return bounds_;
  }
  boundsDirty_ = false;
  if (tiles_.empty()) {
    bounds_ = {};
    return bounds_;
  }
  Vector3Int lo = tiles_.begin()->first;
  Vector3Int hi = lo;
  for (const auto& [c, tile] : tiles_) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  // Both end cells count: x from -2 to 3 is a size of 6.
  bounds_ = {lo, {hi.x - lo.x + 1, hi.y - lo.y + 1, hi.z - lo.z + 1}};
  return bounds_;
}

Bounds Tilemap::localBounds() const {
  const BoundsInt cells = cellBounds();
  if (cells.empty()) {
    return {};
  }
  const GridLayout grid = layout();
  // The far edge is the last cell's corner plus one cell size, which leaves out the gap behind it.
  // Cells 0 to 2 of size 1 and gap 0.5 end at 4, not 4.5.
  const Vector3Int last = {cells.max().x - 1, cells.max().y - 1, cells.max().z - 1};
  return {grid.CellToLocal(cells.min()), grid.CellToLocal(last) + grid.cellSize};
}

const Grid* Tilemap::layoutGrid() const {
  // Starts at the layer's own object, and is walked anew on every call, so a changed parent takes
  // effect at once.
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    if (const Grid* grid = o->GetComponent<Grid>()) {
      return grid;
    }
  }
  return nullptr;
}

GridLayout Tilemap::layout() const {
  const Grid* grid = layoutGrid();
  return grid ? grid->layout() : GridLayout{};
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const {
  return transform().TransformPoint(CellToLocal(cell));
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
  return layout().LocalToCell(transform().InverseTransformPoint(world));
}

Vector3 Tilemap::GetCellCenterLocal(Vector3Int cell) const {
  return layout().CellAnchorLocal(cell, tileAnchor);
}

Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
  return transform().TransformPoint(GetCellCenterLocal(cell));
}

const std::vector<Vector3Int>& Tilemap::cellsInDrawOrder() const {
  if (!orderDirty_) {
    // Callers share this vector; the first call after an edit refills it in place, which
    // invalidates their iterators.
    return order_;
  }
  orderDirty_ = false;
  order_.clear();
  order_.reserve(tiles_.size());
  for (const auto& entry : tiles_) {
    order_.push_back(entry.first);
  }
  // The hash map has no useful order of its own. Lower z comes first, then higher y, then lower x.
  std::sort(order_.begin(), order_.end(), [](Vector3Int a, Vector3Int b) {
    if (a.z != b.z) {
      return a.z < b.z;
    }
    if (a.y != b.y) {
      return a.y > b.y;
    }
    return a.x < b.x;
  });
  return order_;
}

}  // namespace engine
