#pragma once

#include <cstdint>

namespace game {

// How an element is packed. Anything but NONE earns nothing, cannot be dragged and does not merge.
enum class BoxType : int32_t {
  NONE = 0,   // unpacked
  BOX = 1,    // bought in the crystal shop
  CHEST = 2,  // from the chest button
  BONUS_CHEST = 3,
  CROSS_PROMO_CHEST = 4,
};

}  // namespace game
