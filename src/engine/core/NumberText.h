#pragma once

#include <cstddef>
#include <string>
#include <system_error>

namespace engine {

// Culture-independent decimal text of floating-point numbers, with the results of
// std::to_chars / std::from_chars. Those overloads are missing from some standard libraries (the
// browser build's), so there the same results come from printf-style formatting and strtod.
namespace number_text {

// What std::from_chars reports: where the number ended, and why it failed.
struct ParseResult {
  const char* ptr;
  std::errc ec;
};

// std::to_chars(first, last, value): the fewest characters that read back as value, fixed
// notation unless scientific is shorter.
std::string Shortest(double value);
std::string Shortest(float value);
// std::to_chars with chars_format::fixed, ::scientific or ::general and a precision (printf's
// %.*f, %.*e and %.*g in the "C" locale).
std::string Fixed(double value, int precision);
std::string Scientific(double value, int precision);
std::string General(double value, int precision);
// Scientific's text written into out[0, size) without allocating (no terminating NUL); returns
// its length, or 0 when it does not fit.
std::size_t ScientificTo(char* out, std::size_t size, double value, int precision);

// std::from_chars(first, last, value) with chars_format::general: an optional '-', then decimal
// digits with an optional point and exponent, or inf, infinity, nan, nan(chars), case-insensitive.
// No '+', whitespace or hexadecimal. A number too large or too small for the type is
// result_out_of_range; on any failure value is left unchanged.
ParseResult Parse(const char* first, const char* last, double& value);
ParseResult Parse(const char* first, const char* last, long double& value);

// The printf/strtod implementation, always compiled so that it can be checked against the
// standard library wherever that has the overloads.
namespace detail {
std::string Shortest(double value);
std::string Shortest(float value);
std::string Fixed(double value, int precision);
std::string Scientific(double value, int precision);
std::string General(double value, int precision);
std::size_t ScientificTo(char* out, std::size_t size, double value, int precision);
ParseResult Parse(const char* first, const char* last, double& value);
ParseResult Parse(const char* first, const char* last, long double& value);
}  // namespace detail

}  // namespace number_text
}  // namespace engine
