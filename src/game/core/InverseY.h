#pragma once

#include <cassert>
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace game {

// The field counts rows downwards from 0 (row 0 on top) while the world grid counts y upwards.
// Every conversion between a cell's field position and its world grid cell goes through this
// flip, in both directions; applying it twice gives the position back.
inline engine::Vector3Int InverseY(engine::Vector3Int position) {
  assert(position.y != std::numeric_limits<int32_t>::min());
  return {position.x, -position.y, position.z};
}

}  // namespace game
