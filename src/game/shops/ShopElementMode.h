#pragma once

#include <array>
#include <cstdint>

#include "game/core/EnumTraits.h"

namespace game {

// The mode of a crystal-shop row, chosen by its commodity. The values are the ones the dump and
// the tutorial read.
enum class ShopElementMode : int32_t {
  LOCKED = 0,  // not available now; the row's button is disabled
  FOR_AD = 1,  // available for an advert
  FREE = 2,    // available for nothing
  NORMAL = 3,  // available for its crystal price
};

template <>
struct EnumTraits<ShopElementMode> {
  static constexpr std::array entries{
      ENUM_ENTRY(ShopElementMode, LOCKED), ENUM_ENTRY(ShopElementMode, FOR_AD),
      ENUM_ENTRY(ShopElementMode, FREE), ENUM_ENTRY(ShopElementMode, NORMAL)};
};

}  // namespace game
