#include "game/shops/Commodity.h"

#include "engine/core/NumberText.h"

namespace game {

namespace {

// The general decimal form analytics ids have always used: 15 significant digits, trailing zeros
// dropped, an exponent only for very large or small numbers.
std::string GeneralNumber(double value) {
  std::string text = engine::number_text::General(value, 15);
  if (text.empty()) {
    return "0";
  }
  for (char& c : text) {
    if (c == 'e') {
      c = 'E';
    }
  }
  return text;
}

}  // namespace

std::string Commodity::GetStatID(std::string_view text) const {
  switch (type) {
    case CommodityType::TIMEWARP_FOR_COINS:
      return "time_skip" + GeneralNumber(value / 3600.0) + "h";
    case CommodityType::MULTIPLIER_FOR_COINS:
      return "income_multiple_x" + GeneralNumber(value);
    default:
      return std::string(text);
  }
}

}  // namespace game
