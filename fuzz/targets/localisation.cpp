// The localisation tables (i18n/*.json): taken or refused without a throw; a taken table answers
// for its terms.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/services/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Localization table;
  if (table.LoadFromText(text, "Fuzz")) {
    FUZZ_CHECK(table.language() == "Fuzz");
    (void)table.Get("a");
  }
  return 0;
}
