// The skin files (skins/*.json): read or refused with one line, without a throw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "game/ui/SkinContainer.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SkinContainer skin;
  std::string error;
  if (!ParseSkinContainer(text, "skin.json", skin, error)) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
  }
  return 0;
}
