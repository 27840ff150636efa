#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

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
  // Walks the pieces of a text in the order Split gives them, one at a time: a stored text may be
  // far longer than what is read of it, and is then never split whole.
  class Pieces {
   public:
    explicit Pieces(std::string_view text) : rest_(text) {}
    // The next piece into piece, and whether a comma ends it (false only for the piece after the
    // last comma, which is the last one). False once every piece has been read.
    bool Next(std::string_view& piece, bool& beforeComma);

   private:
    std::string_view rest_{};
    bool done_ = false;
  };
  // The piece as a 32-bit integer: an optional sign and decimal digits, with spaces around them
  // allowed. 0 for anything else, and for a number outside the 32-bit range.
  static int32_t ParsePiece(std::string_view piece);
};

}  // namespace game
