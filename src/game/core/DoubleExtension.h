#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

// How amounts (crystals, coins, income, prices) are shown: a few digits and a magnitude suffix.
class DoubleExtension {
 public:
  // The suffix of each group of three decimal orders: suffixes[g] marks value / 1000^g.
  static constexpr std::array<std::string_view, 22> suffixes{
      "",  "k",  "m",  "b",  "t",   "qa",  "qi",  "sx",  "sp", "o",  "n",
      "d", "ud", "du", "tr", "qua", "qui", "sxd", "spd", "od", "nd", "v"};

  // Below 10 (zero and every negative value included): at most one decimal ("9.9", "10" for
  // 9.95). Below 10000: the whole part ("9999"). Otherwise at most two decimals of the value in
  // its group, then the group's suffix ("123.46k"). The group is chosen before rounding, so
  // 999999 shows "1000k". Rounding is half away from zero on the value's 15-significant-digit
  // decimal form; a point separates decimals, nothing groups digits.
  //
  // Beyond the table (10^66 and up) the last suffix stays and the digits grow ("1000v").
  // A value that rounds to zero shows "0" without a sign. NaN shows "NaN", infinities "inf" and
  // "-inf".
  static std::string ToShortenedString(double value);
};

}  // namespace game
