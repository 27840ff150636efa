#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "game/persistence/DoubleText.h"

namespace game {

// Stored numbers come from a file anyone can edit. Each is held to the range where the game's
// arithmetic on it is meaningful before it is used, so a hand-made value cannot wrap a counter,
// ask for a rank past the ladder or make a balance infinite.
namespace stored_range {

// ---- The largest progress the game itself can store. A stored value beyond one was not
// written by this game (edited, damaged or hostile): the load reads the nearest value the game
// can have and keeps the stored one aside (SaveLoad::UNREADABLE_SUFFIX). ----

// The highest level: the level table's requirement (ExperienceManager::ExperienceToLevelUpFor)
// passes the largest float on the way to this level, so no experience ever leaves it.
inline constexpr int32_t kHighestLevel = 1677;

// The highest permanent multiplier. Coins come only from level-ups, at most 2 each (1, doubled
// by a video), so a whole game earns at most 2 * (kHighestLevel - 1) = 3352 coins; the coin
// shop's best rate is its income x2, +2 for 8 coins, which makes 838. A tester's cheat-mode
// coin gifts are the only way past this; a stored 2147483647 would pay 68 years of income
// every second.
inline constexpr int32_t kHighestMultiplier = 1000;

// The largest field: rows, and cells in a row. The game grows its field one cell at a time from
// 3 x 3, always towards a square (a new row once it is wider than high, else a new column).
// Bought cells cost 6.55 times more each (CrystalShop::kCellStep), so their prices pass the
// largest balance near 750 cells (28 x 28); free cells (adverts up to 15 cells, cheat mode) come
// one a tap. The benchmarks play on 60 x 60. 128 x 128 is far beyond any field played and still
// plays smoothly (a full one takes 1.4 ms a frame headless and 90 MB, against 8.5 ms and 270 MB
// at 256 x 256); a stored field beyond it is text the game never wrote, and is refused whole.
// The rows cap also bounds the reading of a rows text far too long: no piece after the first
// kMostFieldRows + 1 is looked at.
inline constexpr int32_t kMostFieldRows = 128;
inline constexpr int32_t kLongestFieldRow = 128;

// A count of chests or purchases: never below zero.
inline int32_t Count(int32_t value) {
  return std::max<int32_t>(value, 0);
}

// One more, held at the top of the range instead of wrapping to a negative count.
inline int32_t PlusOne(int32_t value) {
  return value < std::numeric_limits<int32_t>::max() ? value + 1 : value;
}

// A rank on a ladder of `ranks` entries, or `lowest` (-1 for "nothing yet", 0 for an element).
inline int32_t Rank(int32_t value, int32_t ranks, int32_t lowest) {
  const int32_t highest = std::max(ranks - 1, lowest);
  return std::clamp(value, lowest, highest);
}

// A stored balance: a finite number. "NaN" and the infinities are read by DoubleText, but a
// balance holding one would stay broken for good, so it counts as missing like any malformed
// text.
inline std::optional<double> Balance(std::string_view text) {
  const std::optional<double> value = DoubleText::Parse(text);
  if (!value || !std::isfinite(*value)) {
    return std::nullopt;
  }
  return value;
}

// What a balance is written as: the infinities as the largest finite values, so the text reads
// back as a balance. NaN has no such value and is not written (nothing).
inline std::optional<double> WritableBalance(double value) {
  if (std::isnan(value)) {
    return std::nullopt;
  }
  constexpr double kLargest = std::numeric_limits<double>::max();
  return std::clamp(value, -kLargest, kLargest);
}

}  // namespace stored_range

}  // namespace game
