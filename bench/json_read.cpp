// Reading outside JSON must grow linearly with its size: a script of N steps and an import of N
// keys are read in time proportional to N (the library's own callback reader rescanned the
// array after every step, a million-step script took minutes), and a dump step embeds the store
// without printing and reading it back. Compare the per-item times across the sizes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/driver/Script.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"

using namespace app;

namespace {

void BM_ParseScript(benchmark::State& state) {
  const auto steps = static_cast<size_t>(state.range(0));
  std::string text = "[";
  for (size_t i = 0; i < steps; ++i) {
    text += i ? ",{\"frames\":1}" : "{\"frames\":1}";
  }
  text += "]";
  for (auto _ : state) {
    std::vector<ScriptStep> out;
    std::string error;
    benchmark::DoNotOptimize(ParseScript(text, out, error));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseScript)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CheckImport(benchmark::State& state) {
  std::string text = "{";
  for (int64_t i = 0; i < state.range(0); ++i) {
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":{}";
  }
  text += "}";  // refused at the first key, after the whole text is read
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(engine::CheckStoreJson(text, error));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckImport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StoreAsJson(benchmark::State& state) {
  auto store = engine::KeyValueStore::InMemory();
  for (int64_t i = 0; i < state.range(0); ++i) {
    store->SetString("key" + std::to_string(i), "3,3,3,");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::StoreAsJson(*store));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StoreAsJson)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
