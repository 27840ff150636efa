#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The stored text of a list of integers: every value as decimal text followed by ",", so the text
// ends with "," and an empty list is the empty string ("3,3,3,"). Read leniently: a piece that is
// not an integer counts as 0, and the empty piece after the last "," carries no value.
class IntegerList {
 public:
  // Appends value and ",".
  static void Append(std::string& out, int64_t value);
  // The pieces between the commas, including the one after the last comma (empty for a text
  // written by Append): "3,3," gives "3", "3", "". The empty text gives one empty piece. Views
  // into text.
  static std::vector<std::string_view> Split(std::string_view text);
  // The piece as a 32-bit integer: an optional sign and decimal digits, with spaces around them
  // allowed. 0 for anything else, and for a number outside the 32-bit range.
  static int32_t ParsePiece(std::string_view piece);
};
