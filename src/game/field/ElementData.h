#pragma once

#include <cstdint>
#include <vector>

#include "game/field/ElementDataItem.h"
#include "game/field/ElementType.h"

namespace game {

// The ladder of one family, as an edition ships it, plus the player's progress along it.
struct ElementData {
  ElementType type = ElementType::Inanimate;
  // Highest rank index reached by merging; -1 before the first merge. Progress, not
  // configuration: loading sets it, and during play only ElementDataManager::SetMaxUnlocked raises
  // it.
  int32_t maxUnlocked = -1;
  // The ranks in order; the list index is the rank index.
  std::vector<ElementDataItem> elements{};
};

}  // namespace game
