/*
 * Writes integers as comma-terminated text and reads such text back. Pieces cuts off one piece per
 * call, Split runs it to the end and collects the results, and ParsePiece turns one piece into a
 * number. Pieces are views, so the text must outlive them.
 */
#include "game/persistence/IntegerList.h"

#include <array>
#include <charconv>
#include <system_error>

namespace game {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

void IntegerList::Append(std::string& out, int64_t value) {
  std::array<char, 24> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)ec;  // 24 characters hold every 64-bit number
  out.append(buffer.data(), end);
  out.push_back(',');
}

bool IntegerList::Pieces::Next(std::string_view& piece, bool& beforeComma) {
  if (done_) {
    return false;
  }
  const size_t comma = rest_.find(',');
  beforeComma = comma != std::string_view::npos;
  // Without a comma, `comma` is npos and substr takes all that is left. "3," gives "3", then an
  // empty piece with beforeComma false, and the third call returns false.
  piece = rest_.substr(0, comma);
  if (beforeComma) {
    rest_.remove_prefix(comma + 1);
  } else {
    done_ = true;
  }
  return true;
}

std::vector<std::string_view> IntegerList::Split(std::string_view text) {
  std::vector<std::string_view> pieces;
  Pieces reader(text);
  std::string_view piece;
  bool beforeComma = false;
  while (reader.Next(piece, beforeComma)) {
    pieces.push_back(piece);
  }
  return pieces;
}

int32_t IntegerList::ParsePiece(std::string_view piece) {
  while (!piece.empty() && IsSpace(piece.front())) {
    piece.remove_prefix(1);
  }
  while (!piece.empty() && IsSpace(piece.back())) {
    piece.remove_suffix(1);
  }
  // from_chars takes a minus sign but no plus sign.
  if (!piece.empty() && piece.front() == '+') {
    piece.remove_prefix(1);
    // With its plus sign removed, "+-5" would otherwise read as -5.
    if (!piece.empty() && piece.front() == '-') {
      return 0;
    }
  }
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // from_chars stops at the first character it cannot use: "12a" yields 12 without an error, and
  // only the end pointer shows that the piece is no integer.
  if (ec != std::errc() || ptr != piece.data() + piece.size() || piece.empty()) {
    return 0;
  }
  return value;
}

}  // namespace game
