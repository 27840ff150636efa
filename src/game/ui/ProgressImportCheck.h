#pragma once

#include <optional>
#include <string>

#include "engine/services/ProgressTransfer.h"

namespace game {

// Why a file cannot replace the player's progress: what the player reads (a localisation term)
// and the technical line behind it.
struct ImportRefusal {
  std::string term{};
  std::string detail{};
};

// Checks a file chosen for an import completely before anything is written: it must have been
// read, be at most ProgressTransfer::kMaxImportBytes, and be the store's JSON (CheckStoreJson:
// an object of strings and 32-bit integers, no key twice) holding at least one of the game's own
// progress keys, so that some other JSON file cannot wipe the progress. nullopt when the file
// may replace the progress.
std::optional<ImportRefusal> CheckProgressImport(const engine::ImportedProgress& file);

}  // namespace game
