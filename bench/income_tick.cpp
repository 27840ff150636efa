// One income tick on a 30 x 30 field full of unpacked elements: the sweep that ProfitCallback
// schedules, every column's payouts with their crystals, pop-ups and wobbles. The goal is under
// half a millisecond, so a full field never costs a frame.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsInstaller.h"
#include "game/economy/BoostManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"
#include "game/field/Pool.h"
#include "game/scene/GameWorld.h"

using namespace game;

namespace {

constexpr int kSide = 30;

// The headless game scene with a full field, loaded but never stepped: only the tweens run, so
// the field's own income clock never starts and each measured tick is the one the benchmark
// asks for.
class FullField {
 public:
  FullField() {
    app_.resources().AddRoot(MERGEGAME_ASSET_DIR);
    std::string error;
    if (!settings_.Load(app_.resources(), "lumenta", error)) {
      return;
    }
    settings_.InstallBindings(app_.projectContainer());
    bool built = false;
    app_.scenes().Register(1, "game", [&](engine::Scene& s) {
      GameWorldOptions options;
      options.pooledElements = kSide * kSide;
      built = GameWorld::Build(s, options, game_, error);
    });
    app_.scenes().LoadSceneNow(1);
    if (!built) {
      return;
    }
    field_ = &app_.scenes().active()->container().Get<FieldData>();
    field_->BuildEmpty(kSide, kSide);
    int i = 0;
    for (auto& row : field_->rows) {
      for (auto& cell : row) {
        Element& e = *game_.elementsPool->GetObject().GetComponent<Element>();
        e.transform().SetPosition(game_.gameManager->CellWorldPosition(cell->position));
        e.SetType(cell->type == CellType::Grass ? ElementType::Life : ElementType::Inanimate);
        e.SetIndex(i++ % 24);
        e.SetBox(BoxType::NONE);
        e.startCell = cell.get();
        cell->element = &e;
      }
    }
  }

  bool Ready() const { return field_ != nullptr; }
  BoostManager& Boosts() { return app_.scenes().active()->container().Get<BoostManager>(); }
  engine::TweenManager& Tweens() { return app_.tweens(); }
  FieldData& Field() { return *field_; }
  double Balance() const {
    return game_.resourceManager->GetResourceValue(ElementType::Inanimate) +
           game_.resourceManager->GetResourceValue(ElementType::Life);
  }

 private:
  SettingsInstaller settings_;
  engine::App app_;
  GameWorld game_;
  FieldData* field_ = nullptr;
};

void BM_IncomeTick(benchmark::State& state) {
  FullField game;
  if (!game.Ready()) {
    state.SkipWithError("the game scene could not be built");
    return;
  }
  for (auto _ : state) {
    // The tick: the sweep is scheduled, then one update that reaches the end of the sweep
    // runs every column's payouts.
    game.Field().ProfitCallback();
    game.Tweens().Update(1.0f, 1.0f);

    state.PauseTiming();
    // The pop-ups and wobbles play out before the next tick, as they do between two ticks.
    game.Tweens().Update(5.0f, 5.0f);
    game.Tweens().Update(5.0f, 5.0f);
    state.ResumeTiming();
  }
  state.counters["payouts"] = kSide * kSide;
  benchmark::DoNotOptimize(game.Balance());
}
BENCHMARK(BM_IncomeTick)->Unit(benchmark::kMicrosecond);

// The same tick when every amount differs from the last one (the multiplier changed in
// between), so every pop-up formats its label again.
void BM_IncomeTickNewAmounts(benchmark::State& state) {
  FullField game;
  if (!game.Ready()) {
    state.SkipWithError("the game scene could not be built");
    return;
  }
  int32_t multiplier = 1;
  for (auto _ : state) {
    game.Field().ProfitCallback();
    game.Tweens().Update(1.0f, 1.0f);

    state.PauseTiming();
    game.Tweens().Update(5.0f, 5.0f);
    game.Tweens().Update(5.0f, 5.0f);
    multiplier = multiplier == 1 ? 2 : 1;
    game.Boosts().SetConstantMultiplier(multiplier);
    state.ResumeTiming();
  }
  state.counters["payouts"] = kSide * kSide;
  benchmark::DoNotOptimize(game.Balance());
}
BENCHMARK(BM_IncomeTickNewAmounts)->Unit(benchmark::kMicrosecond);

}  // namespace
