// What finding the place for a new element costs on the largest field we plan for when it is
// nearly full: a 30 x 30 field with one free cell among 900, the worst case of the draw, since
// every cell is looked at twice (once to count, once to find the drawn one).

#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"

using namespace game;

namespace {

void BM_GetRandomFreeCell_OneFreeAmong900(benchmark::State& state) {
  engine::App app;
  app.random().Seed(1);
  GameConfig config;
  config.profitPeriod = 5.0f;
  EventManager bus;
  FieldData field(bus, config, nullptr, app.random(), app.tweens());
  field.BuildEmpty(30, 30);
  engine::Scene scene(app, 1, "bench");
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 30; ++x) {
      auto& e = scene.CreateObject("element").AddComponent<Element>();
      field.GetCell(x, y)->element = &e;
    }
  }
  // The hole sits near the end, where the scan for the drawn cell goes furthest.
  Cell* hole = field.GetCell(28, 29);
  hole->element = nullptr;
  for (auto _ : state) {
    Cell* cell = field.GetRandomFreeCell();
    benchmark::DoNotOptimize(cell);
    if (cell != hole) {
      state.SkipWithError("the only free cell was not found");
      break;
    }
  }
}
BENCHMARK(BM_GetRandomFreeCell_OneFreeAmong900)->Unit(benchmark::kMicrosecond);

}  // namespace
