#pragma once

#include <stdlib.h>

#include <string>

#include "engine/store/KeyValueStore.h"
#include "platform/store/StoreFile.h"

// The progress the game-scene benchmarks play: a returning player's side × side checkerboard with
// an unpacked element on every cell, ranks spread so that nothing merges by itself, the lessons
// done and the advertising consent given (so no dialog covers the field), balances high enough
// for shortened amounts.
inline void WriteFullField(engine::KeyValueStore& store, int side) {
  std::string rows, types, elements;
  for (int y = 0; y < side; ++y) {
    rows += std::to_string(side) + ",";
    for (int x = 0; x < side; ++x) {
      const int family = (x + y) % 2;
      types += std::to_string(family) + ",";
      for (int piece : {x, y, family, (x * 5 + y * 7) % 20, 0}) {
        elements += std::to_string(piece) + ",";
      }
    }
  }
  store.SetString("field_rows", rows);
  store.SetString("field_types", types);
  store.SetString("elements", elements);
  store.SetString("max_unlocked", "[19,19]");
  store.SetInt("tutorial_complete", 1);
  store.SetInt("GDRP", 1);
  store.SetString("Inanimate", "123456");
  store.SetString("Life", "654321");
}

// That progress in progress.db of a fresh folder under /tmp named after prefix; "" when no
// folder could be made.
inline std::string MakeFullFieldFolder(const char* prefix, int side) {
  std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
  const char* dir = mkdtemp(pattern.data());
  if (dir == nullptr) {
    return "";
  }
  auto store = platform::OpenStoreFile(dir);
  WriteFullField(*store, side);
  store->Flush();
  return dir;
}
