/*
 * Checks a running game for broken rules and measures the memory of its process. The field and
 * balance check only reads through an attached probe, while the store check writes a copy to disk,
 * reads it back and compares text dumps. Both checks stop at the first broken rule and leave the
 * message untouched when they pass.
 */
#include "app/sim/Invariants.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_set>

#include "app/cli/StoreCommands.h"
#include "app/sim/GameProbe.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "game/economy/CoinsManager.h"
#include "game/field/Cell.h"
#include "game/field/FieldData.h"
#include "platform/store/StoreFile.h"

namespace app {

namespace {

// NaN and infinities fail the first test; zero is accepted.
bool Sane(double value) {
  return std::isfinite(value) && value >= 0.0;
}

}  // namespace

bool CheckFieldAndBalances(const GameProbe& probe, std::string& broken) {
  std::unordered_set<const void*> seen;
  const game::FieldData& field = *probe.field;
  for (int32_t y = 0; y < field.GetMaxHeight(); ++y) {
    for (int32_t x = 0; x < field.GetRowLength(y); ++x) {
      const game::Cell* cell = field.GetCell(x, y);
      // Elements are compared by address, and insert reports false for one already seen, so the
      // message names the second cell met in row order. Empty cells are skipped.
      if (cell->element != nullptr && !seen.insert(cell->element).second) {
        broken = "an element stands on two cells (one of them (" + std::to_string(x) + ", " +
                 std::to_string(y) + "))";
        return false;
      }
    }
  }
  const double blue = probe.Balance(game::ElementType::Inanimate);
  const double violet = probe.Balance(game::ElementType::Life);
  const double coins = probe.coins->Coins();
  if (!Sane(blue) || !Sane(violet) || !Sane(coins)) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "a balance is negative or not finite (blue %g, violet %g, "
                  "coins %g)",
                  blue, violet, coins);
    broken = text;
    return false;
  }
  return true;
}

bool CheckStoreRoundTrip(const engine::KeyValueStore& store, const std::string& folder,
                         std::string& broken) {
  namespace fs = std::filesystem;
  // Everything in the folder is deleted here and again after reading back, so callers must pass a
  // scratch folder.
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  const std::string before = engine::DumpStoreJson(store);
  {
    std::unique_ptr<engine::KeyValueStore> file = platform::OpenStoreFile(folder);
    CopyStore(store, *file);
    if (!file->IsPersistent() || !file->Flush()) {
      broken = "the store could not be written to " + folder;
      return false;
    }
  }
  // The first store was destroyed at the end of the block above, so this one has to read what
  // reached the disk.
  std::unique_ptr<engine::KeyValueStore> again = platform::OpenStoreFile(folder);
  const std::string after = engine::DumpStoreJson(*again);
  again.reset();
  fs::remove_all(folder, ec);
  if (after != before) {
    broken = "the store read back differs from the store saved";
    return false;
  }
  return true;
}

int64_t ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) {
    return 0;
  }
  long size = 0;
  long resident = 0;
  // The second field counts resident pages, not bytes: 1000 pages of 4096 bytes give 4096000. The
  // first is read only to get past it.
  const int read = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  return read == 2 ? static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE) : 0;
}

// The feature test sits in a nested #if because a preprocessor without __has_feature could not
// parse it in the same condition.
bool ResidentMemoryIsTheGames() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

}  // namespace app
