// Child program of the store's crash test: opens the store in DATA_DIR and writes rounds of
// progress as fast as it can until it is killed. After each successful flush it prints the
// round number on its own line, so the parent knows what must have survived the kill.
//
// usage: kv_crash_writer DATA_DIR

#include <cstdio>

#include "../engine/store/CrashRound.h"
#include "engine/store/KeyValueStore.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kv_crash_writer DATA_DIR\n");
    return 2;
  }
  auto store = engine::KeyValueStore::OpenFile(argv[1]);
  if (!store->IsPersistent()) {
    return 3;
  }
  // Continue after whatever an earlier, killed writer left, so the file keeps growing and
  // checkpoints happen in between.
  for (int32_t round = store->GetInt("round") + 1;; ++round) {
    store->DeleteKey("odd");
    for (auto& [key, value] : engine::crash_round::Content(round)) {
      if (const auto* number = std::get_if<int32_t>(&value)) {
        store->SetInt(key, *number);
      } else {
        store->SetString(key, std::move(std::get<std::string>(value)));
      }
    }
    if (!store->Flush()) {
      return 4;
    }
    std::printf("%d\n", round);
    std::fflush(stdout);
  }
}
