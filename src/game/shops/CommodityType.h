#pragma once

#include <array>
#include <cstdint>

#include "game/core/EnumTraits.h"

namespace game {

// What a shop commodity is. The coin shop lists the two coin-priced kinds; the crystal shop
// switches its advert goods on when their kinds appear in the configured list. The gaps between
// the values stay unassigned.
enum class CommodityType : int32_t {
  MULTIPLIER_FOR_COINS = 0,  // sets or raises the permanent income multiplier
  TIMEWARP_FOR_COINS = 1,    // pays `value` seconds of income at once
  MULTIPLIER_FOR_AD = 5,     // the crystal shop's temporary multiplier boost
  BONUS_CHEST_FOR_AD = 6,    // the crystal shop's bonus chest
};

template <>
struct EnumTraits<CommodityType> {
  static constexpr std::array entries{ENUM_ENTRY(CommodityType, MULTIPLIER_FOR_COINS),
                                      ENUM_ENTRY(CommodityType, TIMEWARP_FOR_COINS),
                                      ENUM_ENTRY(CommodityType, MULTIPLIER_FOR_AD),
                                      ENUM_ENTRY(CommodityType, BONUS_CHEST_FOR_AD)};
};

// True for the kinds the coin shop sells.
inline constexpr bool IsSoldForCoins(CommodityType type) {
  return type == CommodityType::MULTIPLIER_FOR_COINS || type == CommodityType::TIMEWARP_FOR_COINS;
}

}  // namespace game
