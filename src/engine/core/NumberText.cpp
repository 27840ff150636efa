/*
 * Converts floating-point numbers to text and back, in one of two ways picked when compiling.
 * Where to_chars and from_chars are available, the public functions call them through Written and
 * Read; otherwise they pass their arguments to the detail functions, built on snprintf and the
 * strtod family. There the shortest form is found by printing and reading back, so it shares Read
 * and ForLocale with parsing.
 */
#include "engine/core/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

// libc++ before version 17 declares no floating-point to_chars/from_chars; the browser build's
// is one of those.
#if defined(__cpp_lib_to_chars) && !defined(__EMSCRIPTEN__)
#define ENGINE_NUMBER_TEXT_STD 1
#else
#define ENGINE_NUMBER_TEXT_STD 0
#endif

namespace engine::number_text {
namespace detail {
namespace {

// Prints into a stack buffer and falls back to a second pass in a string of the right size.
// snprintf returns the full length without the NUL even when it cut the text, so 1e308 with 100
// decimals reports 410 and takes that path.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
  // 330 characters hold the 309 integer digits of the largest double with room for a sign.
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  if (n < 0) {
    return {};
  }
  if (static_cast<size_t>(n) < sizeof buffer) {
    return std::string(buffer, static_cast<size_t>(n));
  }
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, args...);
  out.resize(static_cast<size_t>(n));
  return out;
}

// strtod reads the current locale's decimal point; the text always has '.'.
std::string ForLocale(std::string text) {
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != '.' && point[0] != '\0') {
    for (char& c : text) {
      if (c == '.') {
        c = point[0];
      }
    }
  }
  return text;
}

// Each type has its own strto function, because reading a float through double would round twice
// and could give a neighbouring value.
template <typename T>
T Read(const std::string& text) {
  if constexpr (std::is_same_v<T, float>) {
    return std::strtof(text.c_str(), nullptr);
  } else if constexpr (std::is_same_v<T, double>) {
    return std::strtod(text.c_str(), nullptr);
  } else {
    return std::strtold(text.c_str(), nullptr);
  }
}

template <typename T>
std::string ShortestOf(T value) {
  // NaN equals nothing, not even itself, so the read-back test below could not succeed for it.
  if (std::isnan(value)) {
    return std::signbit(value) ? "-nan" : "nan";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-inf" : "inf";
  }
  if (value == 0) {
    return std::signbit(value) ? "-0" : "0";
  }
  // The fewest significant digits that read back as value; max_digits10 always do.
  const double wide = static_cast<double>(value);
  std::string scientific;
  // precision counts digits after the point, so precision + 1 are significant: a float tries up to
  // 9, a double up to 17. 0.1 already matches in the first round as 1e-01.
  for (int precision = 0; precision < std::numeric_limits<T>::max_digits10; ++precision) {
    scientific = Printed("%.*e", precision, wide);
    if (Read<T>(ForLocale(scientific)) == value) {
      break;
    }
  }
  // scientific is "[-]d[.ddd]e[+-]xx".
  const bool negative = scientific.front() == '-';
  const std::string_view body = std::string_view(scientific).substr(negative ? 1 : 0);
  const size_t e = body.find('e');
  std::string digits;
  for (char c : body.substr(0, e)) {
    if (c != '.') {
      digits.push_back(c);
    }
  }
  const int exponent = std::atoi(std::string(body.substr(e + 1)).c_str());
  const int count = static_cast<int>(digits.size());

  // Fixed notation wins ties.
  size_t fixedLength = 0;
  // Lengths leave out the sign, as body does. 1500 has digits 15 and exponent 3: 4 characters
  // against 7 for 1.5e+03, so fixed wins. 100000 needs 6 against 5 for 1e+05, so it stays
  // scientific. 10000 is a tie at 5.
  if (exponent >= count - 1) {
    fixedLength = static_cast<size_t>(exponent) + 1;
  } else if (exponent >= 0) {
    fixedLength = static_cast<size_t>(count) + 1;
  } else {
    // Counts the leading 0, the point and the zeros after it: 0.00125 has 3 digits and exponent
    // -3, so 3 + 3 + 1 = 7.
    fixedLength = static_cast<size_t>(count - exponent) + 1;
  }
  if (fixedLength > body.size()) {
    return scientific;
  }
  std::string out = negative ? "-" : "";
  if (exponent >= count - 1) {
    // An integer: every digit of its exact value, as std::to_chars writes it.
    out.append(Printed("%.0f", std::fabs(wide)));
  } else if (exponent >= 0) {
    // 12.5 has digits 125 and exponent 1, so the point goes after the first two.
    out.append(digits, 0, static_cast<size_t>(exponent) + 1);
    out.push_back('.');
    out.append(digits, static_cast<size_t>(exponent) + 1, std::string::npos);
  } else {
    out.append("0.");
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out.append(digits);
  }
  return out;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Ignores ASCII case in the text; word must be lower case. The length test comes first so that
// nothing at or past last is read.
bool StartsWithWord(const char* p, const char* last, std::string_view word) {
  if (static_cast<size_t>(last - p) < word.size()) {
    return false;
  }
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = p[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != word[i]) {
      return false;
    }
  }
  return true;
}

// Reads the longest number at the start of the range and returns where it stopped, in the manner
// of std::from_chars. value is written only on success; text without a number returns first
// itself.
template <typename T>
ParseResult ParseOf(const char* first, const char* last, T& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) {
    ++p;
  }
  if (StartsWithWord(p, last, "inf")) {
    p += StartsWithWord(p, last, "infinity") ? 8 : 3;
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {p, std::errc()};
  }
  if (StartsWithWord(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last &&
             (IsDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))) {
        ++q;
      }
      // An unclosed bracket is not part of the number: "nan(1" stops after "nan".
      if (q != last && *q == ')') {
        p = q + 1;
      }
    }
    value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return {p, std::errc()};
  }

  bool nonzero = false;
  size_t mantissaDigits = 0;
  while (p != last && IsDigit(*p)) {
    nonzero = nonzero || *p != '0';
    ++mantissaDigits;
    ++p;
  }
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p)) {
      nonzero = nonzero || *p != '0';
      ++mantissaDigits;
      ++p;
    }
  }
  // "-", "." and an empty range end here, while "5." and ".5" pass.
  if (mantissaDigits == 0) {
    return {first, std::errc::invalid_argument};
  }
  // An exponent counts only with at least one digit; "1e" is the number 1 followed by 'e'.
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) {
      ++q;
    }
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) {
        ++q;
      }
      p = q;
    }
  }
  // The copy ends in a NUL, which strtod needs and the range need not have, and holds only the
  // characters accepted above.
  const T read = Read<T>(ForLocale(std::string(first, p)));
  // Words for infinity returned earlier, so an infinite result is an overflow. A zero despite a
  // nonzero digit, such as 1e-999 read as a double, is an underflow, while 0.000 is a plain zero.
  if (std::isinf(read) || (read == 0 && nonzero)) {
    return {p, std::errc::result_out_of_range};
  }
  value = read;
  return {p, std::errc()};
}

}  // namespace

std::string Shortest(double value) {
  return ShortestOf(value);
}
// Keeps the type: 0.1f gives 0.1, where the same value as a double needs 0.10000000149011612.
std::string Shortest(float value) {
  return ShortestOf(value);
}
std::string Fixed(double value, int precision) {
  return Printed("%.*f", precision, value);
}
std::string Scientific(double value, int precision) {
  return Printed("%.*e", precision, value);
}
std::string General(double value, int precision) {
  return Printed("%.*g", precision, value);
}
std::size_t ScientificTo(char* out, std::size_t size, double value, int precision) {
  // snprintf also writes a NUL, for which out may have no room, so the text is built here and
  // copied without it. A return of 0 means failure or that it did not fit.
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer ||
      static_cast<std::size_t>(n) > size) {
    return 0;
  }
  std::memcpy(out, buffer, static_cast<std::size_t>(n));
  return static_cast<std::size_t>(n);
}
ParseResult Parse(const char* first, const char* last, double& value) {
  return ParseOf(first, last, value);
}
ParseResult Parse(const char* first, const char* last, long double& value) {
  return ParseOf(first, last, value);
}

}  // namespace detail

#if ENGINE_NUMBER_TEXT_STD

namespace {

template <typename... Args>
std::string Written(Args... args) {
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, args...);
  // A result longer than the buffer gives an empty string.
  if (ec != std::errc()) {
    return {};
  }
  return std::string(buffer, end);
}

template <typename T>
ParseResult Read(const char* first, const char* last, T& value) {
  const auto [ptr, ec] = std::from_chars(first, last, value);
  return {ptr, ec};
}

}  // namespace

std::string Shortest(double value) {
  return Written(value);
}
std::string Shortest(float value) {
  return Written(value);
}
std::string Fixed(double value, int precision) {
  return Written(value, std::chars_format::fixed, precision);
}
std::string Scientific(double value, int precision) {
  return Written(value, std::chars_format::scientific, precision);
}
std::string General(double value, int precision) {
  return Written(value, std::chars_format::general, precision);
}
std::size_t ScientificTo(char* out, std::size_t size, double value, int precision) {
  const auto [end, ec] =
      std::to_chars(out, out + size, value, std::chars_format::scientific, precision);
  // to_chars adds no NUL, so the returned length is the only mark of where the text ends.
  return ec == std::errc() ? static_cast<std::size_t>(end - out) : 0;
}
ParseResult Parse(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}
ParseResult Parse(const char* first, const char* last, long double& value) {
  return Read(first, last, value);
}

#else

std::string Shortest(double value) {
  return detail::Shortest(value);
}
std::string Shortest(float value) {
  return detail::Shortest(value);
}
std::string Fixed(double value, int precision) {
  return detail::Fixed(value, precision);
}
std::string Scientific(double value, int precision) {
  return detail::Scientific(value, precision);
}
std::string General(double value, int precision) {
  return detail::General(value, precision);
}
std::size_t ScientificTo(char* out, std::size_t size, double value, int precision) {
  return detail::ScientificTo(out, size, value, precision);
}
ParseResult Parse(const char* first, const char* last, double& value) {
  return detail::Parse(first, last, value);
}
ParseResult Parse(const char* first, const char* last, long double& value) {
  return detail::Parse(first, last, value);
}

#endif

}  // namespace engine::number_text
