// What one frame of the tween manager costs with many tweens running: the budget is under a
// millisecond for 10,000, and a steady frame allocates nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Endless yoyo loops keep every tween running however long the benchmark goes on.
void UpdateFloatTweens(benchmark::State& state) {
  engine::TweenManager tweens;
  std::vector<float> values(kTweens, 0.0f);
  for (float& v : values) {
    tweens.To([&v] { return v; }, [&v](float n) { v = n; }, 1.0f, 1.0f)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  tweens.Update(kFrame, kFrame);
  for (auto _ : state) {
    tweens.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}

// Local moves of objects under a common parent, and world moves that go through the parent.
void UpdateTransformMoves(benchmark::State& state) {
  engine::TweenManager tweens;
  engine::GameObject root("root");
  root.transform().localPosition = {1.0f, 2.0f, 0.0f};
  const bool world = state.range(0) != 0;
  for (int i = 0; i < kTweens; ++i) {
    engine::Transform& t = root.CreateChild("mover").transform();
    const engine::Vector3 to{static_cast<float>(i % 100), 5.0f, 0.0f};
    (world ? tweens.Move(t, to, 1.0f) : tweens.LocalMove(t, to, 1.0f))
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  tweens.Update(kFrame, kFrame);
  for (auto _ : state) {
    tweens.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(root.children().data());
  }
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}

BENCHMARK(UpdateFloatTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateTransformMoves)->Arg(0)->Arg(1)->ArgNames({"world"})->Unit(benchmark::kMicrosecond);

}  // namespace
