// The game's own scene drawn as the desktop window draws it: the real game scene (HUD, a full
// 30 x 30 field, its income clock, pop-ups and wobbles, the water) with the art the game paints,
// drawn with SDL's software renderer into a 540 x 960 surface.
//
// BM_WindowFrameGameScene: what the window pays per frame of the game left alone: the frame's
//   logic is not timed; SdlRenderer::RenderIfChanged is (the frame's draw list and fingerprint,
//   then, when something visible changed, the drawing over the cached still layers). Reports the
//   mean, median and 99th percentile per frame, the share of frames it drew, and the mean cost
//   of a drawn frame (presented_ms).
// BM_FullDrawGameScene: the same scene drawn from scratch every time (SdlRenderer::Draw, what a
//   screenshot pays), for comparison.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FullFieldStore.h"
#include "app/GameSession.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/render/Camera.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "platform/SdlHeadless.h"
#include "platform/art/ArtLibrary.h"
#include "platform/render/SdlRenderer.h"
#include "platform/store/StoreFile.h"

using namespace game;
using namespace app;

namespace {

constexpr int kSide = 30;
constexpr float kFrame = 1.0f / 60.0f;

struct DrawnGame {
  std::string dir = MakeFullFieldFolder("bench-render", kSide);
  std::unique_ptr<GameSession> session = std::make_unique<GameSession>();
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<platform::SdlRenderer> renderer{};
  std::string error;

  bool Open() {
    platform::UseHeadlessSdlDrivers();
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
    const engine::Screen& screen = session->screen();
    surface = SDL_CreateRGBSurfaceWithFormat(0, screen.width(), screen.height(), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (sdl == nullptr) {
      error = std::string("no software renderer: ") + SDL_GetError();
      return false;
    }
    renderer =
        std::make_unique<platform::SdlRenderer>(sdl, session->artLibrary(), session->fonts());
    // The chest fills and a couple of income periods pass, drawn, so every picture is painted.
    for (int i = 0; i < 60 * 15; ++i) {
      Step(nullptr);
    }
    return true;
  }
  // One frame of the game, then the window's draw; returns the draw's seconds.
  double Step(bool* presented) {
    engine::App& app = session->app();
    app.Step(kFrame);
    engine::Scene& scene = *app.scenes().active();
    const auto t0 = std::chrono::steady_clock::now();
    const bool drawn =
        renderer->RenderIfChanged(scene, engine::Camera::Main(scene), session->screen());
    const auto t1 = std::chrono::steady_clock::now();
    if (presented != nullptr) {
      *presented = drawn;
    }
    return std::chrono::duration<double>(t1 - t0).count();
  }
  ~DrawnGame() {
    renderer.reset();
    if (sdl != nullptr) {
      SDL_DestroyRenderer(sdl);
    }
    if (surface != nullptr) {
      SDL_FreeSurface(surface);
    }
    session.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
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

void BM_WindowFrameGameScene(benchmark::State& state) {
  DrawnGame game;
  if (!game.Open()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  std::vector<double> ms;
  ms.reserve(1 << 16);
  double presentedMs = 0.0;
  int presented = 0;
  for (auto _ : state) {
    bool drawn = false;
    const double seconds = game.Step(&drawn);
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1000.0);
    if (drawn) {
      ++presented;
      presentedMs += seconds * 1000.0;
    }
  }
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["presented_share"] =
      ms.empty() ? 0.0 : static_cast<double>(presented) / static_cast<double>(ms.size());
  state.counters["presented_ms"] = presented ? presentedMs / presented : 0.0;
}
// Four income periods at 60 frames a second: every frame is stepped, as a busy loop would.
BENCHMARK(BM_WindowFrameGameScene)
    ->UseManualTime()
    ->Iterations(60 * 20)
    ->Unit(benchmark::kMillisecond);

void BM_FullDrawGameScene(benchmark::State& state) {
  DrawnGame game;
  if (!game.Open()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  engine::App& app = game.session->app();
  engine::Scene& scene = *app.scenes().active();
  for (auto _ : state) {
    game.renderer->Draw(scene, engine::Camera::Main(scene), game.session->screen());
    SDL_RenderFlush(game.sdl);
  }
}
BENCHMARK(BM_FullDrawGameScene)->Unit(benchmark::kMillisecond);

}  // namespace
