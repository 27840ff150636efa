// Start-up of the game to its first drawn frame, as a headless run with a screenshot pays for it:
// the edition's settings, shop goods, skins and texts read, the fonts opened, the sounds
// synthesised, the art prepared, the game scene built and started (a fresh 3 x 3 field), one
// frame stepped and drawn by the software renderer, every picture on it painted on demand.
// The goal is under 500 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameSession.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/render/Camera.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "platform/art/ArtLibrary.h"
#include "platform/render/Screenshot.h"

using namespace game;
using namespace app;

namespace {

void BM_StartupToFirstDrawnGameFrame(benchmark::State& state) {
  std::unique_ptr<GameSession> previous;
  for (auto _ : state) {
    // Tearing the last run down is not start-up.
    state.PauseTiming();
    previous.reset();
    state.ResumeTiming();
    auto made = std::make_unique<GameSession>();
    GameSession& session = *made;
    AppError error;
    SessionOptions options;
    options.seed = 1;
    if (!session.Open(options, engine::KeyValueStore::InMemory(),
                      std::make_unique<engine::FakeClock>(),
                      std::make_unique<engine::RecordingAudioDevice>(), error) ||
        !session.StartScene(1, error)) {
      state.SkipWithError(error.line.c_str());
      return;
    }
    session.app().Step(1.0f / 60.0f);
    platform::Screenshotter shot(session.artLibrary(), session.fonts());
    engine::Scene& scene = *session.app().scenes().active();
    std::string reason;
    if (shot.Capture(scene, engine::Camera::Main(scene), session.screen(), reason) == nullptr) {
      state.SkipWithError(reason.c_str());
      return;
    }
    previous = std::move(made);
  }
}
BENCHMARK(BM_StartupToFirstDrawnGameFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
