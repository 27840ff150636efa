#pragma once

#include <array>
#include <cstdint>

#include "game/core/EnumTraits.h"

namespace game {

// Where an advert is asked for: the one list of placements, which the dialogs, the shops and the
// ad provider share (AdProvider::Placements names it too). A member's name is the analytics
// "placement" value, so members are never renamed.
enum class Placements : int32_t {
  CRYSTAL_SHOP_BONUS_CHEST = 0,                 // interstitial, forced; chest on dismissal
  CRYSTAL_SHOP_COMMODITY_MULTIPLIER_BOOST = 1,  // rewarded
  CRYSTAL_SHOP_COMMODITY_ELEMENT = 2,           // rewarded
  MESSAGE_BOX_BONUS_CRATE = 3,                  // rewarded; interstitial on close
  LEVEL_UP = 4,                                 // rewarded; interstitial from level 3
  CRYSTAL_SHOP_CLOSE = 5,                       // interstitial
  OFFLINE_EARNINGS = 6,                         // rewarded
  MESSAGE_BOX_BUY_CELL = 7,                     // rewarded
  IN_GAME = 8,                                  // banner
  MESSAGE_BOX_BUY_TILE = 9,                     // interstitial
  COIN_SHOP_CLOSE = 10,                         // interstitial
  MESSAGE_BOX_NEW_ELEMENT = 11,                 // interstitial
};

template <>
struct EnumTraits<Placements> {
  using P = Placements;
  static constexpr std::array entries{ENUM_ENTRY(P, CRYSTAL_SHOP_BONUS_CHEST),
                                      ENUM_ENTRY(P, CRYSTAL_SHOP_COMMODITY_MULTIPLIER_BOOST),
                                      ENUM_ENTRY(P, CRYSTAL_SHOP_COMMODITY_ELEMENT),
                                      ENUM_ENTRY(P, MESSAGE_BOX_BONUS_CRATE),
                                      ENUM_ENTRY(P, LEVEL_UP),
                                      ENUM_ENTRY(P, CRYSTAL_SHOP_CLOSE),
                                      ENUM_ENTRY(P, OFFLINE_EARNINGS),
                                      ENUM_ENTRY(P, MESSAGE_BOX_BUY_CELL),
                                      ENUM_ENTRY(P, IN_GAME),
                                      ENUM_ENTRY(P, MESSAGE_BOX_BUY_TILE),
                                      ENUM_ENTRY(P, COIN_SHOP_CLOSE),
                                      ENUM_ENTRY(P, MESSAGE_BOX_NEW_ELEMENT)};
};

}  // namespace game
