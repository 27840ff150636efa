#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace game {

class Element;

// Kind of a field cell. Ground and Grass are the ordinary kinds, laid out as a checkerboard.
enum class CellType : int32_t {
  Ground = 0,
  Grass = 1,
  Gold = 2,       // never created by the game; takes no new or dropped elements
  PayCell = 3,    // the next cell to buy, in the second edition
  Invisible = 4,  // being bought: between its pay-cell look and its ordinary kind
};

// One cell of the field. Cells live in the field's rows for the whole scene and are referred to
// by pointer (an element's start cell, the pay cell's cell); the rows never move them.
class Cell {
 public:
  Cell(int32_t x, int32_t y) : position{x, y, 0} {}
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;

  engine::Vector3Int position{};  // x column from the left, y row from the top, z 0
  CellType type = CellType::Ground;
  Element* element = nullptr;  // the element on the cell, if any
};

}  // namespace game
