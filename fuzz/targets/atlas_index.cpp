// The atlas index the browser downloads (art/<edition>/atlas.json): read or refused with one
// line, without a throw; what is read stays inside the atlas it describes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/art/AtlasArt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto art = platform::AtlasArt::Parse(text, error);
  if (!art) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  for (const platform::AtlasEntry& e : art->entries()) {
    const platform::AtlasRegion* region = art->Region(e.name);
    FUZZ_CHECK(region != nullptr && region->width > 0 && region->height > 0);
    FUZZ_CHECK(region->x + region->width <= art->width());
    FUZZ_CHECK(region->y + region->height <= art->height());
    FUZZ_CHECK(2 * region->border <= region->width && 2 * region->border <= region->height);
    art->MakeTile(e.name, error);
    art->ElementSprite(e.name, e.family, e.rank, error);
  }
  return 0;
}
