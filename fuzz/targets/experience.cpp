// "experience": {"level":L,"experience":E}; what is read writes and reads back the same (a value
// that is not finite is written as 0).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "game/persistence/StoredJson.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto read = StoredJson::ParseExperience(text, Experience(1, 0.0f))) {
    const auto back =
        StoredJson::ParseExperience(StoredJson::ExperienceObject(*read), Experience(7, 7.0f));
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->level == read->level);
    FUZZ_CHECK(back->experience == (std::isfinite(read->experience) ? read->experience : 0.0f));
  }
  return 0;
}
