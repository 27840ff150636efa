#include "game/core/DoubleExtension.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/NumberText.h"

namespace game {

namespace {

constexpr int kSignificantDigits = 15;

// value with at most `places` decimals: rounded half away from zero on its 15-significant-digit
// decimal form, trailing zeros and a bare point left out. Works on digit text rather than on
// doubles so that 9.95 (stored as 9.9499999...) still rounds up, and so that no locale can
// change the separator.
std::string FormatDecimals(double value, int places) {
  assert(std::isfinite(value) && places >= 0);
  if (value == 0.0) {
    return "0";
  }
  // Written on the stack: the HUD formats balances every frame they change.
  char written[64];
  const std::size_t size = engine::number_text::ScientificTo(
      written, sizeof written - 1, std::fabs(value), kSignificantDigits - 1);
  written[size] = '\0';
  const char* text = written;
  // text is "d.dddddddddddddde[+-]xx".
  std::string digits;
  digits.reserve(kSignificantDigits);
  digits.push_back(text[0]);
  const char* p = text + 2;
  while (*p != 'e') {
    digits.push_back(*p++);
  }
  ++p;
  const bool negativeExponent = *p == '-';
  int exponent = 0;
  std::from_chars(p + 1, text + size, exponent);
  if (negativeExponent) {
    exponent = -exponent;
  }

  // The digits of |value| * 10^places that lie before its decimal point, then rounding on the
  // first digit after it.
  const int keep = exponent + 1 + places;
  const int length = static_cast<int>(digits.size());
  std::string scaled;
  if (keep > 0) {
    scaled = digits.substr(0, static_cast<std::size_t>(std::min(keep, length)));
    scaled.append(static_cast<std::size_t>(std::max(0, keep - length)), '0');
  }
  const int next = keep >= 0 && keep < length ? digits[static_cast<std::size_t>(keep)] - '0' : 0;
  if (next >= 5) {
    int i = static_cast<int>(scaled.size()) - 1;
    for (; i >= 0 && scaled[static_cast<std::size_t>(i)] == '9'; --i) {
      scaled[static_cast<std::size_t>(i)] = '0';
    }
    if (i >= 0) {
      ++scaled[static_cast<std::size_t>(i)];
    } else {
      scaled.insert(scaled.begin(), '1');
    }
  }
  if (scaled.empty()) {
    return "0";  // rounds to zero: no "-0"
  }

  const auto decimals = static_cast<std::size_t>(places);
  if (scaled.size() <= decimals) {
    scaled.insert(0, decimals + 1 - scaled.size(), '0');
  }
  std::string result = value < 0.0 ? "-" : "";
  const std::size_t point = scaled.size() - decimals;
  result.append(scaled, 0, point);
  std::size_t end = scaled.size();
  while (end > point && scaled[end - 1] == '0') {
    --end;
  }
  if (end > point) {
    result.push_back('.');
    result.append(scaled, point, end - point);
  }
  return result;
}

}  // namespace

std::string DoubleExtension::ToShortenedString(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value > 0.0 ? "inf" : "-inf";
  }
  if (value < 10.0) {
    return FormatDecimals(value, 1);
  }
  if (value < 10000.0) {
    return FormatDecimals(std::floor(value), 0);
  }
  // Amounts this large are far beyond the game's; they keep the last suffix rather than index
  // past the table.
  const int32_t order = static_cast<int32_t>(std::floor(std::log10(value)));
  const int group = std::min<int>(order / 3, static_cast<int>(suffixes.size()) - 1);
  const double scaled = value / std::pow(10.0, 3.0 * group);
  std::string text = FormatDecimals(scaled, 2);
  text.append(suffixes[static_cast<std::size_t>(group)]);
  return text;
}

}  // namespace game
