// What storing and loading the progress costs on the largest field we plan for, full: 30 x 30
// cells with 900 elements, every element of both catalogues bought a few times. Save() runs at
// quit and before the main menu, Load() once at start; neither may cost a frame. The flush of
// such a save (one SQLite transaction in a file store) is measured on its own, since it runs at
// the end of the frame, not inside Save().

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsInstaller.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"
#include "game/field/Pool.h"
#include "game/persistence/SaveLoad.h"
#include "game/scene/GameWorld.h"
#include "game/shops/CrystalShop.h"
#include "platform/store/StoreFile.h"

using namespace game;

namespace {

constexpr int32_t kSide = 30;
constexpr int kElements = kSide * kSide;

// The headless game scene on a store file in a fresh folder under /tmp, its field grown to
// 30 x 30 and filled, every purchase count set, and everything stored and flushed once.
class FullGame {
 public:
  FullGame() {
    // Loading writes one trace line per family; keep them out of the benchmark's table.
    engine::Log::SetInfoToErrorChannel(true);
    char pattern[] = "/tmp/saveload-bench-XXXXXX";
    if (const char* made = mkdtemp(pattern)) {
      dir_ = made;
    }
    app.SetStore(platform::OpenStoreFile(dir_));
    auto clock = std::make_unique<engine::FakeClock>(
        engine::Clock::TimePoint(std::chrono::seconds(1704067200)));
    clock_ = clock.get();
    app.SetClock(std::move(clock));
    app.resources().AddRoot(MERGEGAME_ASSET_DIR);
    std::string error;
    if (!settings_.Load(app.resources(), "lumenta", error)) {
      return;
    }
    settings_.InstallBindings(app.projectContainer());
    bool built = false;
    app.scenes().Register(1, "game", [&](engine::Scene& s) {
      GameWorldOptions options;
      options.pooledElements = kElements;
      built = GameWorld::Build(s, options, game_, error);
    });
    app.scenes().LoadSceneNow(1);
    if (!built) {
      return;
    }
    engine::Container& c = app.scenes().active()->container();
    field = &c.Get<FieldData>();
    saveLoad = &c.Get<SaveLoad>();
    shop = &c.Get<CrystalShop>();
    app.Step(1.0f / 60.0f);  // the game manager starts and loads a fresh field

    field->BuildEmpty(kSide, kSide);
    Fill();
    for (ElementData& family : game_.elementDataManager->data) {
      family.maxUnlocked = static_cast<int32_t>(family.elements.size()) - 1;
      for (int32_t i = 0; i < static_cast<int32_t>(family.elements.size()); ++i) {
        for (int k = 0; k < 3 + i % 5; ++k) {
          shop->IncrementPurchases({family.type, i});
        }
      }
    }
    saveLoad->Save();
    saveLoad->SaveElementsPurchases();
    ready_ = app.store().Flush() && app.store().IsPersistent();
  }

  ~FullGame() {
    app.scenes().UnloadAll();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  bool Ready() const { return ready_; }

  // Every cell gets an element of a rank that depends on its place, a few of them still boxed,
  // the way loading places them.
  void Fill() {
    Pool& pool = *game_.elementsPool;
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        Cell* cell = field->GetCell(x, y);
        Element* e = pool.GetObject().GetComponent<Element>();
        const ElementType type = (x + y) % 2 == 0 ? ElementType::Inanimate : ElementType::Life;
        e->SetType(type);
        e->SetIndex((x * 7 + y * 3) % game_.elementDataManager->GetElementsCount(type));
        e->SetBox((x + y) % 11 == 0 ? BoxType::CHEST : BoxType::NONE);
        e->startCell = cell;
        cell->element = e;
      }
    }
  }

  // Sends every element back to the pool, as before the start of a game.
  void Empty() {
    for (engine::GameObject* o : game_.elementsPool->objects) {
      o->SetActive(false);
    }
    for (auto& row : field->rows) {
      for (auto& cell : row) {
        cell->element = nullptr;
      }
    }
  }

  // A change in each stored piece of Save(), as play between two saves would make.
  void Change(int round) {
    Element* e = field->GetCell(round % kSide, 0)->element;
    e->id.index = e->id.index == 0 ? 1 : 0;
    Cell* cell = field->GetCell(kSide - 1, kSide - 1);
    cell->type = cell->type == CellType::Gold ? FieldData::OrdinaryType(kSide - 1, kSide - 1)
                                              : CellType::Gold;
    ElementData& family = game_.elementDataManager->data[0];
    family.maxUnlocked = family.maxUnlocked == 0 ? 1 : 0;
    clock_->Advance(std::chrono::seconds(1));
  }

  // Before the app, whose project container refers to the settings.
  SettingsInstaller settings_;
  engine::App app;
  FieldData* field = nullptr;
  SaveLoad* saveLoad = nullptr;
  CrystalShop* shop = nullptr;

 private:
  GameWorld game_;
  engine::FakeClock* clock_ = nullptr;
  std::string dir_;
  bool ready_ = false;
};

void BM_Save_FullField(benchmark::State& state) {
  FullGame game;
  if (!game.Ready()) {
    state.SkipWithError("cannot build the game on a store file under /tmp");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.Change(++round);
    state.ResumeTiming();
    game.saveLoad->Save();
    state.PauseTiming();
    game.app.store().Flush();  // keeps the dirty list from growing; measured below
    state.ResumeTiming();
  }
  state.counters["elements"] = kElements;
}
BENCHMARK(BM_Save_FullField)->Unit(benchmark::kMicrosecond);

void BM_Load_FullField(benchmark::State& state) {
  FullGame game;
  if (!game.Ready()) {
    state.SkipWithError("cannot build the game on a store file under /tmp");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    game.Empty();
    state.ResumeTiming();
    game.saveLoad->Load();
    state.PauseTiming();
    if (game.field->GetBusyCells().size() != static_cast<size_t>(kElements)) {
      state.SkipWithError("the stored elements did not all come back");
      break;
    }
    game.app.store().Flush();
    state.ResumeTiming();
  }
  state.counters["elements"] = kElements;
}
BENCHMARK(BM_Load_FullField)->Unit(benchmark::kMicrosecond);

void BM_FlushOfASave_FullField(benchmark::State& state) {
  FullGame game;
  if (!game.Ready()) {
    state.SkipWithError("cannot build the game on a store file under /tmp");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.Change(++round);
    game.saveLoad->Save();
    state.ResumeTiming();
    if (!game.app.store().Flush()) {
      state.SkipWithError("flush failed");
      break;
    }
  }
  state.counters["elements"] = kElements;
}
BENCHMARK(BM_FlushOfASave_FullField)->Unit(benchmark::kMicrosecond);

}  // namespace
