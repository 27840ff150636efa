// What one flush of many changed keys costs against the same changes as one transaction each:
// the reason the store batches a frame's writes instead of saving every key as it changes.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "platform/store/StoreFile.h"

namespace {

constexpr int kKeys = 10000;

// A store file in a fresh folder under /tmp already holding every key, as after a long game.
class StoreOnDisk {
 public:
  StoreOnDisk() {
    char pattern[] = "/tmp/kvstore-bench-XXXXXX";
    if (const char* made = mkdtemp(pattern)) {
      dir_ = made;
    }
    store_ = platform::OpenStoreFile(dir_);
    for (int i = 0; i < kKeys; ++i) {
      keys_.push_back("element_" + std::to_string(i));
    }
    Change(0);
    store_->Flush();
  }
  ~StoreOnDisk() {
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  bool Ready() const { return store_ && store_->IsPersistent(); }
  engine::KeyValueStore& Store() { return *store_; }

  // Gives key i a new value for round; a third of the keys hold text.
  void Set(int i, int32_t round) {
    if (i % 3 == 0) {
      store_->SetString(keys_[i], "cell:" + std::to_string(round) + ":" + std::to_string(i));
    } else {
      store_->SetInt(keys_[i], round * kKeys + i);
    }
  }
  void Change(int32_t round) {
    for (int i = 0; i < kKeys; ++i) {
      Set(i, round);
    }
  }

 private:
  std::string dir_{};
  std::unique_ptr<engine::KeyValueStore> store_{};
  std::vector<std::string> keys_{};
};

void FlushAllChangedKeysAtOnce(benchmark::State& state) {
  StoreOnDisk disk;
  if (!disk.Ready()) {
    state.SkipWithError("cannot open a store file under /tmp");
    return;
  }
  int32_t round = 0;
  for (auto _ : state) {
    // Only the flush is timed; ChangeTenThousandKeysInMemory measures what is left out.
    state.PauseTiming();
    disk.Change(++round);
    state.ResumeTiming();
    if (!disk.Store().Flush()) {
      state.SkipWithError("flush failed");
      return;
    }
  }
  state.counters["keys"] = kKeys;
}

// The in-memory side of a change, part of every single-key flush below (about 1% of it).
void ChangeTenThousandKeysInMemory(benchmark::State& state) {
  StoreOnDisk disk;
  if (!disk.Ready()) {
    state.SkipWithError("cannot open a store file under /tmp");
    return;
  }
  int32_t round = 0;
  for (auto _ : state) {
    disk.Change(++round);
    // Keep the dirty list from growing across iterations without timing the write.
    state.PauseTiming();
    disk.Store().Flush();
    state.ResumeTiming();
  }
  state.counters["keys"] = kKeys;
}

void FlushEveryChangedKeyOnItsOwn(benchmark::State& state) {
  StoreOnDisk disk;
  if (!disk.Ready()) {
    state.SkipWithError("cannot open a store file under /tmp");
    return;
  }
  int32_t round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < kKeys; ++i) {
      disk.Set(i, round);
      if (!disk.Store().Flush()) {
        state.SkipWithError("flush failed");
        return;
      }
    }
  }
  state.counters["keys"] = kKeys;
}

BENCHMARK(FlushAllChangedKeysAtOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(FlushEveryChangedKeyOnItsOwn)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeTenThousandKeysInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
