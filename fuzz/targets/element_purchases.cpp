// "element_purchases": a JSON array of arrays of 32-bit integers; what is read writes and reads
// back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "game/persistence/StoredJson.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto rows = StoredJson::ParseIntArrays(text)) {
    const auto back = StoredJson::ParseIntArrays(StoredJson::IntArrays(*rows));
    FUZZ_CHECK(back == rows);
  }
  return 0;
}
