#pragma once

#include <string>
#include <string_view>

#include "game/shops/CommodityType.h"

namespace game {

// One shop good, authored as assets/config/commodities/<name>.json and listed by name in the
// edition's settings. Loaded once per run (CommodityCatalog) and never changed afterwards, so
// shops and dialogs keep plain pointers to it.
class Commodity {
 public:
  std::string name;  // the asset name; analytics report purchases by it
  CommodityType type = CommodityType::MULTIPLIER_FOR_COINS;
  std::string icon;  // sprite name of the shop row
  std::string title_key;
  std::string description_key;
  float price = 0.0f;  // coins
  double value = 0.0;  // the multiplier (rounded when bought) or the time warp's seconds

  // The analytics item id: "time_skip" + hours + "h" for a time warp (7200 s give time_skip2h,
  // 1800 s time_skip0.5h), "income_multiple_x" + value for a multiplier (income_multiple_x2);
  // text unchanged for every other kind. Numbers are written with up to 15 significant digits
  // and no trailing zeros.
  std::string GetStatID(std::string_view text) const;
};

}  // namespace game
