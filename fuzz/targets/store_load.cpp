// The whole progress load from arbitrary stored texts: the game scene loads, stores what it
// loaded, and a second run on what the first left must load and store the very same texts.
//
// Input: one record per line. The first byte picks the key (from the keys the game stores, or a
// key of its own when it is not one of them); when its high bit is set the rest of the line is
// stored as an integer, otherwise as the text itself.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "game/persistence/PersistenceScene.h"

using namespace game;

namespace {

using persistence_test::PersistenceScene;
using persistence_test::Stored;

const char* const kKeys[] = {
    "field_rows",
    "field_types",
    "elements",
    "max_unlocked",
    "last_save_time",
    "element_purchases",
    "experience",
    "coins",
    "multiplier",
    "coin_shop_bonus_chest_purchases",
    "coin_shop_multiplier_boost_purchases",
    "option_vibration",
    "option_sound",
    "chest_counter",
    "tutorial_complete",
    "last_play_time",
    "Inanimate",
    "Life",
};
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

Stored Records(std::string_view input) {
  Stored stored;
  while (!input.empty()) {
    const size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line.empty()) {
      continue;
    }
    const auto selector = static_cast<uint8_t>(line.front());
    line.remove_prefix(1);
    const size_t pick = selector & 0x7f;
    const std::string key = pick < kKeyCount ? kKeys[pick] : "k" + std::to_string(pick);
    if ((selector & 0x80) != 0) {
      int32_t number = 0;
      std::from_chars(line.data(), line.data() + line.size(), number);
      stored[key] = number;
    } else {
      stored[key] = std::string(line);
    }
  }
  return stored;
}

Stored LoadAndStore(const Stored& stored) {
  PersistenceScene game(stored);
  game.saveLoad->Load();
  game.saveLoad->Save();
  game.app.store().Flush();
  Stored out = game.Store();
  // Not progress but a record of the load itself: 0 when a new field was built, which the first
  // run may do and the second, loading that field, does not.
  out.erase("tutorial_complete");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Stored first =
      LoadAndStore(Records(std::string_view(reinterpret_cast<const char*>(data), size)));
  const Stored second = LoadAndStore(first);
  if (second != first) {
    for (const auto& [key, value] : second) {
      const auto was = first.find(key);
      if (was == first.end() || was->second != value) {
        engine::Log::Error("fuzz: the second load changed \"" + key + "\"");
      }
    }
  }
  FUZZ_CHECK(second == first);
  return 0;
}
