// The crystal shop of the larger edition (both full ladders, 63 element rows from index 1 plus the
// two advert goods) in the real game scene:
//   - building every row and opening the shop: CreateButtons, the frame in which the rows'
//     goods initialise, Show (which sorts the rows) and the frame that runs the first scroll;
//     the goal is under 5 ms together;
//   - a steady frame with the shop open (under 1 ms);
//   - one RESOURCE_VALUE_CHANGED reaching every row's UpdatePrice (under 100 µs).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/EventManager.h"
#include "game/shops/MessageBoxCrystalShop.h"

using namespace game;
using namespace app;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Deep into the game: both families far up their ladders, so rows of every mode show.
std::unique_ptr<engine::KeyValueStore> LateGameStore() {
  auto store = engine::KeyValueStore::InMemory();
  store->SetString("field_rows", "5,5,5,5,5,");
  store->SetString("field_types", "0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,");
  store->SetString("max_unlocked", "[24,20]");
  store->SetInt("tutorial_complete", 1);
  store->SetInt("tutorial05", 1);
  store->SetInt("GDRP", 1);
  store->SetString("Inanimate", "1e12");
  store->SetString("Life", "1e12");
  return store;
}

struct ShopGame {
  std::unique_ptr<GameSession> session = std::make_unique<GameSession>();
  MessageBoxCrystalShop* shop = nullptr;
  EventManager* bus = nullptr;
  std::string error;

  bool Open() {
    AppError failure;
    SessionOptions options;
    options.edition = "brimvale";
    options.seed = 1;
    if (!session->Open(options, LateGameStore(), std::make_unique<engine::FakeClock>(),
                       std::make_unique<engine::RecordingAudioDevice>(), failure) ||
        !session->StartScene(1, failure)) {
      error = failure.line;
      return false;
    }
    for (int i = 0; i < 10; ++i) {
      Step();
    }
    engine::Scene* scene = session->app().scenes().active();
    shop = scene->FindObjectOfType<MessageBoxCrystalShop>(true);
    bus = scene->container().Resolve<EventManager>();
    if (shop == nullptr || bus == nullptr || shop->buttons.size() != 65) {
      error = "the crystal shop of the larger edition was not built";
      return false;
    }
    return true;
  }
  void Step() { session->app().Step(kFrame); }
};

void BM_CrystalShopBuildAndOpen(benchmark::State& state) {
  ShopGame game;
  if (!game.Open()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  for (auto _ : state) {
    game.shop->CreateButtons();
    game.Step();  // the rows start: their goods initialise
    game.shop->Show();
    game.Step();  // the deferred first scroll
    state.PauseTiming();
    game.shop->Close();
    for (int i = 0; i < 30; ++i) {
      game.Step();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CrystalShopBuildAndOpen)->Unit(benchmark::kMillisecond);

void BM_CrystalShopOpenFrame(benchmark::State& state) {
  ShopGame game;
  if (!game.Open()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  game.shop->Show();
  for (int i = 0; i < 60; ++i) {
    game.Step();  // past the appear animation and the first scroll
  }
  for (auto _ : state) {
    game.Step();
  }
}
BENCHMARK(BM_CrystalShopOpenFrame)->Unit(benchmark::kMicrosecond);

// The same scene with the shop closed, for what the open shop adds to a frame.
void BM_CrystalShopClosedFrame(benchmark::State& state) {
  ShopGame game;
  if (!game.Open()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  for (auto _ : state) {
    game.Step();
  }
}
BENCHMARK(BM_CrystalShopClosedFrame)->Unit(benchmark::kMicrosecond);

void BM_ResourceChangedReachesEveryRow(benchmark::State& state) {
  ShopGame game;
  if (!game.Open()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  for (auto _ : state) {
    game.bus->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
  }
  state.counters["rows"] = static_cast<double>(game.shop->buttons.size());
}
BENCHMARK(BM_ResourceChangedReachesEveryRow)->Unit(benchmark::kMicrosecond);

}  // namespace
