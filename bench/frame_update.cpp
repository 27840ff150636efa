// One frame of the game scene on a 30 x 30 field with an element on every cell, while an income
// sweep runs: App::Step with every component's Update and LateUpdate, the tweens (each paid
// element wobbles, its profit pops up) and the HUD labels following the balances. The goal is
// under 1 ms. Beside it, the software-rendered frame of the same scene.
//
// The game's own income clock starts a sweep every profitPeriod and a sweep lasts one second;
// the update benchmark starts a new sweep as soon as the last one is through, so every measured
// frame pays a column.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/economy/ResourceManager.h"
#include "game/field/FieldData.h"
#include "platform/art/ArtLibrary.h"
#include "platform/render/Screenshot.h"

using namespace game;
using namespace app;

namespace {

constexpr int kSide = 30;
constexpr float kFrame = 1.0f / 60.0f;

// A stored 30 x 30 checkerboard with an element of the cell's family on every cell, ranks 0-19,
// and a few chests among them.
std::unique_ptr<engine::KeyValueStore> FullFieldStore() {
  auto store = engine::KeyValueStore::InMemory();
  std::string rows;
  std::string types;
  std::string elements;
  for (int y = 0; y < kSide; ++y) {
    rows += std::to_string(kSide) + ",";
    for (int x = 0; x < kSide; ++x) {
      const int family = (x + y) % 2;
      const int rank = (x * 5 + y * 7) % 20;
      const int box = (x * 31 + y * 17) % 23 == 0 ? 2 : 0;
      types += std::to_string(family) + ",";
      for (int piece : {x, y, family, rank, box}) {
        elements += std::to_string(piece) + ",";
      }
    }
  }
  store->SetString("field_rows", rows);
  store->SetString("field_types", types);
  store->SetString("elements", elements);
  store->SetInt("tutorial_complete", 1);
  store->SetString("Inanimate", "1000000");
  store->SetString("Life", "1000000");
  return store;
}

struct FullFieldGame {
  std::unique_ptr<GameSession> session = std::make_unique<GameSession>();
  FieldData* field = nullptr;
  std::string error;

  bool Open() {
    AppError failure;
    SessionOptions options;
    options.seed = 1;
    if (!session->Open(options, FullFieldStore(), std::make_unique<engine::FakeClock>(),
                       std::make_unique<engine::RecordingAudioDevice>(), failure) ||
        !session->StartScene(1, failure)) {
      error = failure.line;
      return false;
    }
    // Past the start-up frames: starts, the camera's first framing, the first save.
    for (int i = 0; i < 10; ++i) {
      session->app().Step(kFrame);
    }
    field = session->app().scenes().active()->container().Resolve<FieldData>();
    if (field == nullptr || field->GetNumberOfCells() != kSide * kSide) {
      error = "the 30 x 30 field was not loaded";
      return false;
    }
    return true;
  }
};

void BM_FrameUpdate(benchmark::State& state) {
  FullFieldGame game;
  if (!game.Open()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  engine::App& app = game.session->app();
  const ResourceManager* resources = app.scenes().active()->container().Resolve<ResourceManager>();
  const double before = resources->GetResourceValue(ElementType::Inanimate);
  int frame = 0;
  for (auto _ : state) {
    if (frame % 60 == 0) {
      game.field->ProfitCallback();  // pays column 0 now, the others over the next second
    }
    app.Step(kFrame);
    ++frame;
  }
  state.counters["cells"] = static_cast<double>(game.field->GetNumberOfCells());
  // Shows that the sweeps did pay: a frame without income would measure the wrong thing.
  state.counters["paid_per_frame"] =
      (resources->GetResourceValue(ElementType::Inanimate) - before) / static_cast<double>(frame);
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

// The frame as the game shows it, drawn by the software renderer at the default 540 x 960, in
// the middle of a sweep.
void BM_FrameRender(benchmark::State& state) {
  FullFieldGame game;
  if (!game.Open()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  game.field->ProfitCallback();
  for (int i = 0; i < 20; ++i) {
    game.session->app().Step(kFrame);
  }
  platform::Screenshotter shot(game.session->artLibrary(), game.session->fonts());
  engine::Scene& scene = *game.session->app().scenes().active();
  std::string reason;
  // The first capture paints the art it shows; that is start-up, not a frame.
  if (shot.Capture(scene, engine::Camera::Main(scene), game.session->screen(), reason) == nullptr) {
    state.SkipWithError(reason.c_str());
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        shot.Capture(scene, engine::Camera::Main(scene), game.session->screen(), reason));
  }
}
BENCHMARK(BM_FrameRender)->Unit(benchmark::kMillisecond);

}  // namespace
