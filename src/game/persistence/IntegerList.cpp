/*
 * Turns integers into comma-terminated decimal text and back: Append extends a string by one
 * value, Split cuts a text into views without copying, and ParsePiece reads one such view.
 */
#include "game/persistence/IntegerList.h"

#include <array>
#include <charconv>
#include <system_error>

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

std::vector<std::string_view> IntegerList::Split(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, comma - start));
    // After a final comma start equals text.size(), which find and substr both accept, so the last
    // piece comes out empty.
    start = comma + 1;
  }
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
    // Without this check "+-5" would lose its plus and read as -5.
    if (!piece.empty() && piece.front() == '-') {
      return 0;
    }
  }
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // The end check refuses trailing characters: "12x" stops before the x and gives 0.
  if (ec != std::errc() || ptr != piece.data() + piece.size() || piece.empty()) {
    return 0;
  }
  return value;
}
