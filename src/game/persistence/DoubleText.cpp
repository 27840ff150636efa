#include "game/persistence/DoubleText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "engine/core/NumberText.h"

namespace game {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kLargestFixedExponent = 14;
constexpr int kSmallestFixedExponent = -5;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// [+-]? digits* (. digits*)? ([eE] [+-]? digits+)? with at least one mantissa digit.
bool IsDecimalNumber(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    ++i;
  }
  size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    ++i;
    ++mantissaDigits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      ++i;
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) {
    return false;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      ++i;
    }
    size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
      ++i;
      ++exponentDigits;
    }
    if (exponentDigits == 0) {
      return false;
    }
  }
  return i == text.size();
}

// The largest text Format writes: the largest double rounded up at fifteen digits, which as
// a double is out of range.
constexpr long double kLargestWritten = 1.79769313486232E+308L;

// A number the double range does not hold, read in the wider range: the largest double when it
// is one Format can have written, zero when it is too small to tell from zero, else nothing.
std::optional<double> OutsideTheRange(std::string_view text) {
  long double wide = 0.0L;
  const auto [ptr, ec] = engine::number_text::Parse(text.data(), text.data() + text.size(), wide);
  if (ec != std::errc() || ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  const bool negative = wide < 0.0L;
  const long double magnitude = negative ? -wide : wide;
  if (magnitude < 1.0L) {
    return negative ? -0.0 : 0.0;
  }
  if (magnitude <= kLargestWritten) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    return negative ? -kLargest : kLargest;
  }
  return std::nullopt;
}

}  // namespace

std::string DoubleText::Format(double value) {
  std::string out;
  FormatTo(out, value);
  return out;
}

void DoubleText::FormatTo(std::string& out, double value) {
  out.clear();
  if (std::isnan(value)) {
    out = "NaN";
    return;
  }
  if (std::isinf(value)) {
    out = value > 0 ? "Infinity" : "-Infinity";
    return;
  }
  if (value == 0.0) {
    out = "0";
    return;
  }
  // Rounded to 15 significant digits first: the exponent that decides the form is the one after
  // rounding (999999999999999.9 becomes 1E+15).
  char text[64];
  const std::string_view scientific(
      text, engine::number_text::ScientificTo(text, sizeof text, value, kSignificantDigits - 1));

  const bool negative = scientific.front() == '-';
  const std::string_view unsigned_ = negative ? scientific.substr(1) : scientific;
  const size_t e = unsigned_.find('e');
  std::string digits;  // at most 15: held in the string itself
  for (char c : unsigned_.substr(0, e)) {
    if (c != '.') {
      digits.push_back(c);
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  int exponent = 0;
  const std::string_view written = unsigned_.substr(e + 1);
  const bool below = !written.empty() && written.front() == '-';
  const std::string_view magnitudeText =
      !written.empty() && (written.front() == '-' || written.front() == '+') ? written.substr(1)
                                                                             : written;
  std::from_chars(magnitudeText.data(), magnitudeText.data() + magnitudeText.size(), exponent);
  if (below) {
    exponent = -exponent;
  }

  if (negative) {
    out.push_back('-');
  }
  if (exponent > kLargestFixedExponent || exponent < kSmallestFixedExponent) {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1, std::string::npos);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
      out.push_back('0');
    }
    char number[8];
    const auto [last, ec] = std::to_chars(number, number + sizeof number, magnitude);
    out.append(number, ec == std::errc() ? last : number);
    return;
  }
  if (exponent < 0) {
    out.append("0.");
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out.append(digits);
    return;
  }
  const size_t integerDigits = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= integerDigits) {
    out.append(digits);
    out.append(integerDigits - digits.size(), '0');
    return;
  }
  out.append(digits, 0, integerDigits);
  out.push_back('.');
  out.append(digits, integerDigits, std::string::npos);
}

std::optional<double> DoubleText::Parse(std::string_view text) {
  text = Trim(text);
  if (text == "NaN") {
    return std::nan("");
  }
  if (text == "Infinity" || text == "+Infinity") {
    return HUGE_VAL;
  }
  if (text == "-Infinity") {
    return -HUGE_VAL;
  }
  if (!IsDecimalNumber(text)) {
    return std::nullopt;
  }
  // from_chars takes no plus sign.
  if (text.front() == '+') {
    text.remove_prefix(1);
  }
  double value = 0.0;
  const auto [ptr, ec] = engine::number_text::Parse(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Whatever Format writes must read back; fifteen digits round the largest double past it.
    return OutsideTheRange(text);
  }
  if (ec != std::errc() || ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace game
