// The stored lists of integers ("field_rows", "field_types", "elements"): every piece reads as a
// number, and what Append writes for it reads back as the same number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "game/persistence/IntegerList.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string written;
  const auto pieces = IntegerList::Split(text);
  FUZZ_CHECK(!pieces.empty());
  for (std::string_view piece : pieces) {
    IntegerList::Append(written, IntegerList::ParsePiece(piece));
  }
  const auto again = IntegerList::Split(written);
  FUZZ_CHECK(again.size() == pieces.size() + 1 && again.back().empty());
  for (size_t i = 0; i < pieces.size(); ++i) {
    FUZZ_CHECK(IntegerList::ParsePiece(again[i]) == IntegerList::ParsePiece(pieces[i]));
  }
  return 0;
}
