// The game scene as it runs: a 30 x 30 field (and a 60 x 60 one, the largest the game is played
// on, to show how a frame grows with the field) with an unpacked element on every cell, the HUD,
// the game's own income clock and the real on-disk store (progress.db in a fresh folder), so a
// frame pays for the commits the game makes. Every heap allocation is counted.
//
// BM_FrameOnDiskStore: App::Step as the game runs it, frame after frame over several income
//   periods; reports the median and the 99th percentile of a frame, and the allocations of
//   steady frames (frames in which nothing is paid) and of paying frames, and the median and 99th
//   percentile of the paying frames alone. Goals: median under 0.3 ms, p99 under 1 ms, 0
//   allocations in a steady frame; a paying frame that grows with the field no faster than its
//   payouts and allocates nothing.
// BM_IncomeTickPayouts: one income tick's payouts in that scene, all at once: every column of
//   the field pays (900 payouts, counted: each element's GiveProfit with its balance change, bus
//   event, pop-up start and wobble start), then the frame-end work they ask for (the HUD's
//   balance labels, the stored balance texts, the crystal shop's prices, once each). Reports
//   the allocations of a tick. The goal of 0.5 ms is for this.
// BM_IncomeTickInGameScene: one income tick in that scene, all it costs: the 60 frames of the
//   second its sweep lasts (every column paid, the HUD's balance labels and stored balances
//   following, the pop-ups and wobbles it starts playing) minus 60 frames without a tick, per
//   tick; counts the payouts it made (900 on this field). This figure also holds a second of
//   the animations the payouts start.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FullFieldStore.h"
#include "app/GameSession.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/di/Container.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/EventManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/FieldData.h"
#include "platform/store/StoreFile.h"

using namespace game;
using namespace app;

namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

// The replacement operators hand out malloc's memory, so free is the matching release; GCC
// cannot see that through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  void* p = nullptr;
  if (posix_memalign(&p, std::max(sizeof(void*), static_cast<size_t>(align)), size ? size : 1)) {
    throw std::bad_alloc();
  }
  return p;
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct OnDiskGame {
  explicit OnDiskGame(int side) : side(side), dir(MakeFullFieldFolder("bench-steady", side)) {}
  int side = 30;
  std::string dir;
  std::unique_ptr<GameSession> session = std::make_unique<GameSession>();
  const ResourceManager* resources = nullptr;
  std::string error;

  bool Open() {
    AppError failure;
    SessionOptions options;
    options.seed = 1;
    options.dataDir = dir;
    if (dir.empty() ||
        !session->Open(options, platform::OpenStoreFile(dir), std::make_unique<engine::FakeClock>(),
                       std::make_unique<engine::RecordingAudioDevice>(), failure) ||
        !session->StartScene(1, failure)) {
      error = dir.empty() ? "no temporary folder" : failure.line;
      return false;
    }
    // Start-up, the first framing, the chest button filling up and a couple of income periods,
    // so every pool and buffer has reached its working size.
    for (int i = 0; i < 60 * 15; ++i) {
      session->app().Step(kFrame);
    }
    engine::Container& c = session->app().scenes().active()->container();
    resources = c.Resolve<ResourceManager>();
    const FieldData* field = c.Resolve<FieldData>();
    if (resources == nullptr || field == nullptr || field->GetNumberOfCells() != side * side) {
      error =
          "the " + std::to_string(side) + " x " + std::to_string(side) + " field was not loaded";
      return false;
    }
    return true;
  }
  ~OnDiskGame() {
    session.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  double Balance() const {
    return resources->GetResourceValue(ElementType::Inanimate) +
           resources->GetResourceValue(ElementType::Life);
  }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) {
    return 0.0;
  }
  const auto k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

void BM_FrameOnDiskStore(benchmark::State& state) {
  OnDiskGame game(static_cast<int>(state.range(0)));
  if (!game.Open()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  engine::App& app = game.session->app();
  std::vector<double> micros;
  micros.reserve(1 << 20);
  std::vector<double> payingMicros;
  payingMicros.reserve(1 << 16);
  uint64_t steadyFrames = 0, steadyAllocs = 0, steadyMostAllocs = 0;
  uint64_t payingFrames = 0, payingAllocs = 0;
  for (auto _ : state) {
    const double before = game.Balance();
    const uint64_t allocsBefore = allocations.load(std::memory_order_relaxed);
    const auto t0 = std::chrono::steady_clock::now();
    app.Step(kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    const uint64_t allocs = allocations.load(std::memory_order_relaxed) - allocsBefore;
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    if (game.Balance() == before) {
      ++steadyFrames;
      steadyAllocs += allocs;
      steadyMostAllocs = std::max(steadyMostAllocs, allocs);
    } else {
      ++payingFrames;
      payingAllocs += allocs;
      payingMicros.push_back(micros.back());
    }
  }
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["paying_p50_us"] = Percentile(payingMicros, 0.50);
  state.counters["paying_p99_us"] = Percentile(payingMicros, 0.99);
  state.counters["steady_frames"] = static_cast<double>(steadyFrames);
  state.counters["paying_frames"] = static_cast<double>(payingFrames);
  state.counters["allocs_per_steady_frame"] =
      steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
  state.counters["most_allocs_steady_frame"] = static_cast<double>(steadyMostAllocs);
  state.counters["allocs_per_paying_frame"] =
      payingFrames ? static_cast<double>(payingAllocs) / static_cast<double>(payingFrames) : 0.0;
}
// Enough frames for several income periods (5 s each at 60 frames a second).
BENCHMARK(BM_FrameOnDiskStore)
    ->Arg(30)
    ->Arg(60)
    ->Iterations(60 * 40)
    ->Unit(benchmark::kMicrosecond);

// Counts the balance changes the bus reports: one per payout.
struct PayoutCounter {
  int count = 0;
  void OnChanged() { ++count; }
};

void BM_IncomeTickPayouts(benchmark::State& state) {
  OnDiskGame game(static_cast<int>(state.range(0)));
  if (!game.Open()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  engine::App& app = game.session->app();
  engine::Container& c = app.scenes().active()->container();
  FieldData* field = c.Resolve<FieldData>();
  EventManager* events = c.Resolve<EventManager>();
  PayoutCounter payouts;
  if (events != nullptr) {
    events->StartListening(GameEvent::RESOURCE_VALUE_CHANGED, &payouts, &PayoutCounter::OnChanged);
  }
  int ticks = 0;
  int paid = 0;
  uint64_t allocs = 0;
  std::vector<double> micros;
  micros.reserve(64);
  std::vector<double> tickAllocations;
  tickAllocations.reserve(64);
  for (auto _ : state) {
    // The game's own clock restarts, so its tick is a period away; the last tick's pop-ups and
    // wobbles end first.
    field->Init();
    for (int i = 0; i < 120; ++i) {
      app.Step(kFrame);
    }
    const double balance = game.Balance();
    const int payoutsBefore = payouts.count;
    const uint64_t allocsBefore = allocations.load(std::memory_order_relaxed);
    const auto t0 = std::chrono::steady_clock::now();
    field->currentProfitColumn = 0;
    for (int32_t column = 0; column < field->GetMaxWidth(); ++column) {
      field->ColumnProfit();
    }
    app.frameEnd().Run();
    const auto t1 = std::chrono::steady_clock::now();
    const uint64_t tickAllocs = allocations.load(std::memory_order_relaxed) - allocsBefore;
    allocs += tickAllocs;
    tickAllocations.push_back(static_cast<double>(tickAllocs));
    paid += payouts.count - payoutsBefore;
    if (game.Balance() == balance) {
      state.SkipWithError("the tick paid nothing");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    ++ticks;
  }
  if (events != nullptr) {
    events->StopListening(GameEvent::RESOURCE_VALUE_CHANGED, &payouts, &PayoutCounter::OnChanged);
  }
  state.counters["payouts_per_tick"] = ticks ? static_cast<double>(paid) / ticks : 0.0;
  state.counters["allocs_per_tick"] = ticks ? static_cast<double>(allocs) / ticks : 0.0;
  // The first ticks make every pop-up's label and grow the pools; the ticks after them are the
  // game's steady income.
  state.counters["allocs_p50_tick"] = Percentile(tickAllocations, 0.50);
  state.counters["allocs_last_tick"] = tickAllocations.empty() ? 0.0 : tickAllocations.back();
  // The mean carries the first ticks, which grow the tween pool to the field's size.
  state.counters["p50_us"] = Percentile(micros, 0.50);
}
BENCHMARK(BM_IncomeTickPayouts)
    ->Arg(30)
    ->Arg(60)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

void BM_IncomeTickInGameScene(benchmark::State& state) {
  OnDiskGame game(static_cast<int>(state.range(0)));
  if (!game.Open()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  engine::App& app = game.session->app();
  engine::Container& c = app.scenes().active()->container();
  FieldData* field = c.Resolve<FieldData>();
  EventManager* events = c.Resolve<EventManager>();
  PayoutCounter payouts;
  // Whatever the warm-up's sweeps left playing ends first.
  for (int i = 0; i < 120; ++i) {
    app.Step(kFrame);
  }
  if (events != nullptr) {
    events->StartListening(GameEvent::RESOURCE_VALUE_CHANGED, &payouts, &PayoutCounter::OnChanged);
  }
  int ticks = 0;
  std::vector<double> micros;
  micros.reserve(64);
  for (auto _ : state) {
    // A sweep lasts a second: 60 frames with the tick, against 60 without one. The game's
    // own clock is restarted, so its next tick is a whole period away and falls in neither.
    field->Init();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) {
      app.Step(kFrame);
    }
    auto t1 = std::chrono::steady_clock::now();
    const double balance = game.Balance();
    field->ProfitCallback();
    for (int i = 0; i < 60; ++i) {
      app.Step(kFrame);
    }
    auto t2 = std::chrono::steady_clock::now();
    if (game.Balance() == balance) {
      state.SkipWithError("the tick paid nothing");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>((t2 - t1) - (t1 - t0)).count());
    micros.push_back(std::chrono::duration<double, std::micro>((t2 - t1) - (t1 - t0)).count());
    ++ticks;
  }
  if (events != nullptr) {
    events->StopListening(GameEvent::RESOURCE_VALUE_CHANGED, &payouts, &PayoutCounter::OnChanged);
  }
  state.counters["payouts_per_tick"] = ticks ? static_cast<double>(payouts.count) / ticks : 0.0;
  // A difference of two timings of 60 frames each: the median is steadier than the mean.
  state.counters["p50_us"] = Percentile(micros, 0.50);
}
BENCHMARK(BM_IncomeTickInGameScene)
    ->Arg(30)
    ->Arg(60)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
