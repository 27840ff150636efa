// What the browser's store costs on the largest field we plan for, full: 30 x 30 cells with 900
// elements. Every flush of the browser backend rewrites the whole snapshot in one storage item,
// so a frame that changes one key pays for all of them; opening the page reads and checks it
// once. Measured here on the desktop over a storage in memory (the browser's setItem comes on
// top, and WebAssembly runs this code somewhat slower than native).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "platform/web/WebStore.h"

namespace {

constexpr int kSide = 30;

class MemoryStorage final : public platform::WebStorage {
 public:
  Read Get(std::string_view key, std::string& text, std::string& /*error*/) override {
    if (key != key_ || text_.empty()) {
      return Read::kMissing;
    }
    text = text_;
    return Read::kFound;
  }
  bool Set(std::string_view key, std::string_view text, std::string& /*error*/) override {
    key_ = std::string(key);
    text_ = std::string(text);
    return true;
  }
  size_t size() const { return text_.size(); }

 private:
  std::string key_ = "mergegame.lumenta.progress";
  std::string text_{};
};

// The keys a full game stores, with a field of 30 rows of 30 cells, each holding an element.
void FillFullGame(engine::KeyValueStore& store) {
  std::string rows;
  std::string types;
  std::string elements;
  for (int y = 0; y < kSide; ++y) {
    rows += std::to_string(kSide) + ",";
    for (int x = 0; x < kSide; ++x) {
      types += std::to_string((x + y) % 2) + ",";
      elements += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string((x + y) % 2) +
                  "," + std::to_string((x * 5 + y * 7) % 20) + ",0,";
    }
  }
  store.SetString("field_rows", rows);
  store.SetString("field_types", types);
  store.SetString("elements", elements);
  store.SetString("max_unlocked", "[19,19]");
  store.SetString("element_purchases",
                  "[[9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9],[9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,"
                  "9,9,9]]");
  store.SetString("experience", R"({"level":41,"experience":1234.5})");
  store.SetString("coins", "123456789012345");
  store.SetString("Inanimate", "1.23456789012345E+20");
  store.SetString("Life", "9.87654321098765E+19");
  store.SetString("last_save_time", "-8584999999999999999");
  store.SetString("last_play_time", "-8584999999999999999");
  for (const char* key :
       {"multiplier", "coin_shop_bonus_chest_purchases", "coin_shop_multiplier_boost_purchases",
        "option_vibration", "option_sound", "chest_counter", "tutorial_complete", "tutorial04",
        "tutorial05", "rate_me", "GDRP", "buy_tile_cell_visible"}) {
    store.SetInt(key, 1);
  }
}

void WebFlushOfOneChangedKeyOnAFullField(benchmark::State& state) {
  engine::Log::SetInfoToTerminal(false);
  auto storage = std::make_shared<MemoryStorage>();
  auto parts = platform::OpenWebStoreOn(storage, "mergegame.lumenta.progress", nullptr);
  FillFullGame(*parts.store);
  parts.store->Flush();
  int32_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    parts.store->SetString("coins", std::to_string(++round));
    state.ResumeTiming();
    if (!parts.store->Flush()) {
      state.SkipWithError("flush failed");
      return;
    }
  }
  state.counters["snapshot_bytes"] = static_cast<double>(storage->size());
}

void WebOpenOfAFullField(benchmark::State& state) {
  auto storage = std::make_shared<MemoryStorage>();
  {
    auto parts = platform::OpenWebStoreOn(storage, "mergegame.lumenta.progress", nullptr);
    FillFullGame(*parts.store);
    parts.store->Flush();
  }
  for (auto _ : state) {
    auto parts = platform::OpenWebStoreOn(storage, "mergegame.lumenta.progress", nullptr);
    benchmark::DoNotOptimize(parts.store->Keys().size());
  }
  state.counters["snapshot_bytes"] = static_cast<double>(storage->size());
}

BENCHMARK(WebFlushOfOneChangedKeyOnAFullField)->Unit(benchmark::kMicrosecond);
BENCHMARK(WebOpenOfAFullField)->Unit(benchmark::kMicrosecond);

}  // namespace
