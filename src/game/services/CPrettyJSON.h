#pragma once

#include <string>
#include <string_view>

namespace game {

// Indents a compact JSON text for reading (logs, debugging dumps).
class CPrettyJSON {
 public:
  static constexpr std::string_view INDENT_STRING = "    ";

  // One pass: a line break after every opening bracket and every comma outside strings, one
  // before every closing bracket, a space after every colon; strings are copied as they stand.
  // White space already in the text stays. An empty object comes out as "{", a line of one
  // indentation, "}". The text is expected well formed; a closing bracket without its opening one
  // indents nothing rather than going below zero.
  static std::string FormatJson(std::string_view str);
};

}  // namespace game
