// The stored balances: any text reads or is refused, and whatever Format writes reads back; the
// input also serves as the bits of a double to write.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "game/persistence/DoubleText.h"

using namespace game;

namespace {

void WrittenReadsBack(double value) {
  const std::string text = DoubleText::Format(value);
  const auto back = DoubleText::Parse(text);
  FUZZ_CHECK(back.has_value());
  if (std::isnan(value)) {
    FUZZ_CHECK(std::isnan(*back));
    return;
  }
  // Fifteen digits: reading and writing again gives the same text.
  FUZZ_CHECK(DoubleText::Format(*back) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto value = DoubleText::Parse(text)) {
    WrittenReadsBack(*value);
  }
  if (size >= sizeof(double)) {
    double bits = 0.0;
    std::memcpy(&bits, data, sizeof bits);
    WrittenReadsBack(bits);
  }
  return 0;
}
