// The balance lab's speed: the real game played by the simulator's bot, on one core.
//
// BM_CasualThirtyDays: 30 game days of the casual player (three ten-minute visits a day, the game
//   opened anew for each). Goal: at most 60 s.
// BM_ActiveDay: 24 game hours of the active player (one visit without a break). Goal: at most 60 s.
// Each reports the ratio of simulated game time to real time (simulated_per_real) and the share
// of frames the time jumps skipped (frames_per_step).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/sim/Simulator.h"

namespace {

void Simulate(benchmark::State& state, app::SimPlayer player, double days) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("bench_simulator_" + std::to_string(::getpid()));
  app::SimulationResult result;
  for (auto _ : state) {
    app::SimulationOptions options;
    options.days = days;
    options.player = player;
    options.outDir = out.string();
    options.progressBar = false;
    options.chart = false;
    app::AppError error;
    if (!app::RunSimulation(options, result, error)) {
      state.SkipWithError(error.line.c_str());
      break;
    }
  }
  std::filesystem::remove_all(out);
  state.counters["simulated_per_real"] =
      result.realSeconds > 0.0 ? result.simulatedSeconds / result.realSeconds : 0.0;
  state.counters["played_per_real"] =
      result.realSeconds > 0.0 ? result.playedSeconds / result.realSeconds : 0.0;
  state.counters["frames_per_step"] =
      result.steps > 0 ? static_cast<double>(result.frames) / static_cast<double>(result.steps)
                       : 0.0;
}

void BM_CasualThirtyDays(benchmark::State& state) {
  Simulate(state, app::SimPlayer::Casual, 30.0);
}
BENCHMARK(BM_CasualThirtyDays)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ActiveDay(benchmark::State& state) {
  Simulate(state, app::SimPlayer::Active, 1.0);
}
BENCHMARK(BM_ActiveDay)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
