#pragma once

// The content kv_crash_writer flushes in its round r, shared by the writer and the test that
// checks what survived killing it. Header only: the writer is built from tests/tools alone.

#include <cstdint>
#include <map>
#include <string>

#include "engine/store/KeyValueBackend.h"

namespace engine::crash_round {

constexpr int kKeys = 50;

// The frame writer: a simulated second, the income keys that may wait for a commit and the
// keys an event (a merge, a purchase, a field change) writes.
constexpr int kFramesPerSecond = 60;
constexpr const char* kIncomeKeys[] = {"Inanimate", "Life"};
constexpr const char* kEventKeys[] = {"elements", "element_purchases", "field_rows"};

// "round" holds r; k00..k49 mix integers and strings of varying length derived from r; "odd"
// exists only in odd rounds, so every other flush carries a deletion.
inline std::map<std::string, StoreValue> Content(int32_t round) {
  std::map<std::string, StoreValue> content;
  content["round"] = round;
  for (int k = 0; k < kKeys; ++k) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely about "literal" + std::string.
    std::string key = k < 10 ? "k0" : "k";
    key += std::to_string(k);
    if (k % 3 == 0) {
      std::string text = "r";
      text += std::to_string(round);
      text += '-';
      text.append(static_cast<size_t>((round + k) % 97), 'x');
      content[key] = std::move(text);
    } else {
      content[key] = round * 64 + k;
    }
  }
  if (round % 2 == 1) {
    content["odd"] = std::string("yes");
  }
  return content;
}

}  // namespace engine::crash_round
