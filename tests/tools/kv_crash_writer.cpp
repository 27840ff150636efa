// Child program of the store's crash tests: opens the store in DATA_DIR and writes progress as
// fast as it can until it is killed.
//
// usage: kv_crash_writer DATA_DIR          rounds of keys, flushed one round at a time; prints
//                                          each round number once its flush returned
//        kv_crash_writer DATA_DIR --frames frames of an App whose balance keys are deferrable:
//                                          every frame pays income, every seventh also makes an
//                                          event (a merge, a purchase, a field change) except in
//                                          two quiet seconds out of four, where income alone is
//                                          committed (unsynced, once a second); after each frame
//                                          prints "FRAME EVENTS"
//
// What it prints tells the parent what must have survived the kill.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "../engine/store/CrashRound.h"
#include "engine/core/App.h"
#include "engine/store/KeyValueStore.h"
#include "platform/store/StoreFile.h"

namespace {

int WriteRounds(engine::KeyValueStore& store) {
  // Continue after whatever an earlier, killed writer left, so the file keeps growing and
  // checkpoints happen in between.
  for (int32_t round = store.GetInt("round") + 1;; ++round) {
    store.DeleteKey("odd");
    for (auto& [key, value] : engine::crash_round::Content(round)) {
      if (const auto* number = std::get_if<int32_t>(&value)) {
        store.SetInt(key, *number);
      } else {
        store.SetString(key, std::move(std::get<std::string>(value)));
      }
    }
    if (!store.Flush()) {
      return 4;
    }
    std::printf("%d\n", round);
    std::fflush(stdout);
  }
}

int WriteFrames(std::unique_ptr<engine::KeyValueStore> opened) {
  engine::App app;
  app.SetStore(std::move(opened));
  engine::KeyValueStore& store = app.store();
  for (const char* key : engine::crash_round::kIncomeKeys) {
    store.SetDeferrable(key);
  }
  // Frames of simulated time, so a second is exactly kFramesPerSecond frames however fast the
  // writer runs.
  const float frame = 1.0f / engine::crash_round::kFramesPerSecond;
  // Go on from what an earlier, killed writer left, so every stored value only grows.
  int32_t frames = std::max(store.GetInt("frames_done"),
                            static_cast<int32_t>(std::atoi(store.GetString("Inanimate").c_str())));
  int32_t events = store.GetInt("events");
  for (;;) {
    ++frames;
    // Income: the balances carry the frame that paid them, as text like the game's.
    store.SetString("Inanimate", std::to_string(frames));
    store.SetString("Life", std::to_string(frames * 2));
    const bool quiet = (frames / engine::crash_round::kFramesPerSecond) % 4 >= 2;
    if (!quiet && frames % 7 == 0) {
      ++events;
      const char* key = engine::crash_round::kEventKeys[events % 3];
      store.SetString(key, std::to_string(events));
      store.SetInt("events", events);
      // The frame of the event, committed with it.
      store.SetInt("frames_done", frames);
    }
    app.Step(frame);
    std::printf("%d %d\n", frames, events);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool frames = argc == 3 && std::strcmp(argv[2], "--frames") == 0;
  if (argc != 2 && !frames) {
    std::fprintf(stderr, "usage: kv_crash_writer DATA_DIR [--frames]\n");
    return 2;
  }
  auto store = platform::OpenStoreFile(argv[1]);
  if (!store->IsPersistent()) {
    return 3;
  }
  return frames ? WriteFrames(std::move(store)) : WriteRounds(*store);
}
