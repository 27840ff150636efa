// One analytics event with parameters, from the game's call to both providers' lines in the
// desktop sink's buffer: the balances added as exact digits (a large crystal balance), the
// social network's prefixed name, the JSON lines formatted with their time stamps. The writing
// of the file happens at the end of a frame and is not measured. The goal is under 5 us.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/Clock.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/Resource.h"
#include "game/economy/ResourceManager.h"
#include "game/services/AnalyticsManager.h"
#include "platform/services/JsonLineAnalyticsSink.h"

using namespace game;

namespace {

void BM_AnalyticsEventWithBalances(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("bench_analytics_" + std::to_string(getpid()));
  engine::FakeClock clock;
  platform::JsonLineAnalyticsSink sink(dir.string(), clock);
  EventManager bus;
  GameConfig config;
  CoinsManager coins(bus);
  coins.SetCoins(1234.9);
  ResourceManager resources;
  resources.resources.push_back(std::make_unique<Resource>(ElementType::Inanimate, "blue"));
  resources.resources.push_back(std::make_unique<Resource>(ElementType::Life, "violet"));
  resources.resources[0]->SetValue(1.5e20);
  resources.resources[1]->SetValue(987654.25);
  AnalyticsManager analytics(bus, nullptr, config, nullptr, nullptr, &resources, &coins, sink);
  analytics.Init();

  int64_t events = 0;
  for (auto _ : state) {
    analytics.SendParamEvent("soft_currency", {{"category", std::string("item")},
                                               {"item_id", std::string("Ember_7")},
                                               {"screen", std::string("shop")},
                                               {"value", std::string("-1586768")},
                                               {"type", std::string("violet")}});
    if (++events % 512 == 0) {
      // A frame's end: the file write is not part of the call.
      state.PauseTiming();
      sink.Flush();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(events);
  sink.Flush();
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_AnalyticsEventWithBalances);

}  // namespace
