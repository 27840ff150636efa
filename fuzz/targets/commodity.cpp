// The commodity files (config/commodities/*.json): read or refused with one line, without a throw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "game/shops/Commodity.h"
#include "game/shops/CommodityCatalog.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Commodity commodity;
  std::string error;
  if (!ParseCommodity(text, "commodity.json", "commodity", commodity, error)) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
  }
  return 0;
}
