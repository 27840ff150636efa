#pragma once

#include <cstdint>
#include <string>

namespace engine {
class KeyValueStore;
}

namespace app {

struct GameProbe;

// The checks the simulator makes at every step; each returns false with the broken rule.
// No element stands on two cells; every balance is finite and not negative.
bool CheckFieldAndBalances(const GameProbe& probe, std::string& broken);
// The store written to a fresh SQLite file in folder and read back holds the same texts.
bool CheckStoreRoundTrip(const engine::KeyValueStore& store, const std::string& folder,
                         std::string& broken);
// Resident memory of this process in bytes (0 when it cannot be read).
int64_t ResidentBytes();
// Whether the resident memory measures the game's own: under AddressSanitizer it is mostly the
// sanitizer's quarantine of freed blocks, which grows by design, so the growth check is skipped.
bool ResidentMemoryIsTheGames();

}  // namespace app
