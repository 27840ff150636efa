// The advert provider's per-frame cost and round trips through the local advert network.
//
// ProviderFrame: one frame's worth of advertising with the banner shown and both kinds loading
// (a network whose loads never finish): the network's poll, the provider's update (the
// interstitial pause) and the overlay's update (card and banner). The goal is under 20 us.
//
// RoundTrips: a thousand rewarded videos asked for, played to their reward, closed and loaded
// again, each a full request/callback round trip through the network's queue. Reported beside
// the time: allocations per round trip once warm, and the live allocations left after the
// thousand (growth; 0 means nothing accumulates). Run it in the asan preset for leaks.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/economy/BoostManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/field/FieldData.h"
#include "game/services/MaxAdProvider.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/LocalAdNetwork.h"

using namespace game;

namespace {

std::atomic<long long> gAllocations{0};
std::atomic<long long> gLive{0};

}  // namespace

// Counting allocations replaces the global allocator, which AddressSanitizer does itself: under it
// the counters stay 0 and the run only looks for leaks.
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  gLive.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  if (p != nullptr) {
    gLive.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
  }
}

void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}
#endif

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The provider serving over a local network, on its own small scene with the overlay.
struct AdScene {
  engine::App app;
  GameConfig config;
  engine::Screen screen{1080, 1920, 480.0f};
  platform::LocalAdNetwork* network = nullptr;
  MaxAdProvider* provider = nullptr;
  platform::AdOverlay* overlay = nullptr;

  explicit AdScene(const platform::LocalAdSettings& settings) {
    auto owned = std::make_unique<platform::LocalAdNetwork>(settings);
    network = owned.get();
    app.SetAdNetwork(std::move(owned));
    config.adsEnabled = true;
    config.interstitialAdUnitId_And = "inter";
    config.bannerAdUnitId_And = "banner";
    config.rewardedAdUnitId_And = "reward";
    app.projectContainer().BindInstance<GameConfig>(config);
    app.projectContainer().BindInstance<engine::Screen>(screen);
    app.store().SetInt("GDRP", 1);
    app.store().SetInt("tutorial_complete", 1);
    app.scenes().Register(1, "ads", [this](engine::Scene& s) { Build(s); });
    app.scenes().LoadSceneNow(1);
    provider->Init();
    for (int i = 0; i < 10; ++i) {
      app.Step(kFrame);
    }
  }

  void Build(engine::Scene& s) {
    s.container().SetParent(&app.projectContainer());
    s.container().BindMade<EventManager>(true);
    s.container().BindMade<BoostManager>([](engine::Container& c) {
      return std::make_unique<BoostManager>(c.Get<EventManager>(), c.scene()->app().tweens());
    });
    s.container().BindMade<FieldData>([](engine::Container& c) {
      engine::App& a = c.scene()->app();
      return std::make_unique<FieldData>(c.Get<EventManager>(), c.Get<GameConfig>(), nullptr,
                                         a.random(), a.tweens());
    });
    s.container().BindMade<ExperienceManager>([](engine::Container& c) {
      return std::make_unique<ExperienceManager>(c.Get<EventManager>(), c.Get<FieldData>(),
                                                 c.Get<BoostManager>());
    });
    provider = &s.CreateObject("MaxAdProvider").AddComponent<MaxAdProvider>();
    overlay = &platform::AdOverlay::Build(s, *network, nullptr);
  }
};

void BM_ProviderFrame(benchmark::State& state) {
  platform::LocalAdSettings settings;
  settings.loadSeconds = 1e9f;  // both kinds stay loading
  AdScene scene(settings);
  if (!scene.network->bannerVisible() || !scene.provider->bannerShown()) {
    state.SkipWithError("the banner is not shown");
    return;
  }
  const long long before = gAllocations.load();
  for (auto _ : state) {
    scene.network->Poll(kFrame);
    scene.provider->Update();
    scene.overlay->Update();
    benchmark::DoNotOptimize(scene.provider->lastTimeShowInterstitial);
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProviderFrame);

// Plays rewarded videos back to back; returns the rewards granted.
int PlayVideos(AdScene& scene, int videos, int& granted) {
  int asked = 0;
  while (asked < videos) {
    if (scene.provider->isRewardedVideoLoaded()) {
      scene.provider->OnRewardedVideoSuccess = [&granted] { ++granted; };
      scene.provider->ShowRewardedVideo(AdProvider::Placements::OFFLINE_EARNINGS);
      ++asked;
    }
    scene.app.Step(kFrame);
  }
  // Let the last one finish.
  for (int i = 0; i < 30; ++i) {
    scene.app.Step(kFrame);
  }
  return asked;
}

void BM_RoundTrips(benchmark::State& state) {
  platform::LocalAdSettings settings;
  settings.loadSeconds = 0.0f;
  settings.rewardedSeconds = kFrame;  // the reward comes on the first frame on screen
  settings.endsByItself = true;
  constexpr int kVideos = 1000;
  double perTrip = 0.0;
  double growth = 0.0;
  int granted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<AdScene>(settings);
    PlayVideos(*scene, 50, granted);  // warm: queues and pools at their working size
    granted = 0;
    const long long allocations = gAllocations.load();
    const long long live = gLive.load();
    state.ResumeTiming();
    PlayVideos(*scene, kVideos, granted);
    state.PauseTiming();
    perTrip = static_cast<double>(gAllocations.load() - allocations) / kVideos;
    growth = static_cast<double>(gLive.load() - live);
    scene.reset();
    state.ResumeTiming();
  }
  if (granted != kVideos) {
    state.SkipWithError("not every video granted exactly one reward");
  }
  state.counters["allocs_per_roundtrip"] = perTrip;
  state.counters["live_allocation_growth"] = growth;
  state.counters["rewards"] = granted;
}
BENCHMARK(BM_RoundTrips)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
