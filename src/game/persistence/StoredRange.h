#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "game/persistence/DoubleText.h"

// Stored numbers come from a file anyone can edit. Each is held to the range where the game's
// arithmetic on it is meaningful before it is used, so a hand-made value cannot wrap a counter,
// ask for a rank past the ladder or make a balance infinite.
namespace stored_range {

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
