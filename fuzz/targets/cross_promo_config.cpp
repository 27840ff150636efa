// The cross-promotion configuration downloaded from a server: any bytes parse without a fault,
// every kept name and id is lower case and trimmed, and the store-id check answers for each.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "game/services/WidgetSorter.h"

using namespace game;

namespace {

bool LowerAndTrimmed(const std::string& s) {
  for (char c : s) {
    if (c >= 'A' && c <= 'Z') {
      return false;
    }
  }
  return s.empty() || (s.front() != ' ' && s.back() != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const WidgetSorter::ParsedConfig parsed = WidgetSorter::Parse(text);
  for (const std::string& element : parsed.info.elements) {
    FUZZ_CHECK(LowerAndTrimmed(element));
  }
  for (const WidgetSorter::GamePromo& game : parsed.games) {
    FUZZ_CHECK(LowerAndTrimmed(game.gameName) && LowerAndTrimmed(game.gameId));
    FUZZ_CHECK(game.gameId.find(',') == std::string::npos);
    if (WidgetSorter::IsPackageId(game.gameId)) {
      FUZZ_CHECK(game.gameId.size() <= 255 && game.gameId.find('.') != std::string::npos);
    }
  }
  return 0;
}
