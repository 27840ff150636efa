#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The stored text of an amount (crystal balances, coins): at most 15 significant digits, a point
// as the decimal separator, no grouping, and the exponent form (mantissa, "E", a sign and at least
// two exponent digits) when the decimal exponent is 15 or more or below -5. One fixed format on
// every device, so a text written anywhere reads back the same.
//
//   0 -> "0", 1234.5 -> "1234.5", 1e15 -> "1E+15", 0.0000015 -> "1.5E-06", -2.25 -> "-2.25"
class DoubleText {
 public:
  // Not finite: "NaN", "Infinity" or "-Infinity". Minus zero is written "0".
  static std::string Format(double value);
  // The same text into out, reusing its storage (the balances are stored every frame they
  // change).
  static void FormatTo(std::string& out, double value);
  // Reads a sign, digits with an optional point, and an optional exponent ("e" or "E", optional
  // sign, digits), with spaces around the number allowed; also the three texts Format writes for
  // values that are not finite. Nothing for any other text, and for a number beyond the double
  // range, except the numbers up to the largest Format writes (1.79769313486232E+308), which read
  // as the largest double, and those too small for a double, which read as zero.
  static std::optional<double> Parse(std::string_view text);
};

}  // namespace game
