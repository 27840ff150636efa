#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box of world or local units.
struct Bounds {
  Vector3 min{};
  Vector3 max{};

  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  friend bool operator==(const Bounds& a, const Bounds& b) = default;
};

// A box of grid cells: `position` is the lowest cell, `size` the count along each axis. An empty
// box has size zero.
struct BoundsInt {
  Vector3Int position{};
  Vector3Int size{};

  Vector3Int min() const { return position; }
  // One past the last cell on each axis.
  Vector3Int max() const { return {position.x + size.x, position.y + size.y, position.z + size.z}; }
  bool empty() const { return size.x <= 0 || size.y <= 0 || size.z <= 0; }
  bool Contains(Vector3Int c) const {
    return c.x >= position.x && c.x < position.x + size.x && c.y >= position.y &&
           c.y < position.y + size.y && c.z >= position.z && c.z < position.z + size.z;
  }
  friend bool operator==(const BoundsInt& a, const BoundsInt& b) = default;
};

// The smallest rectangle around a set of points, grown one point at a time.
struct RectBuilder {
  float minX = 0.0f;
  float minY = 0.0f;
  float maxX = 0.0f;
  float maxY = 0.0f;
  bool any = false;

  void Add(Vector3 p) {
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
      return;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  Rect rect() const { return {minX, minY, maxX - minX, maxY - minY}; }
};

}  // namespace engine
