// Dialogs in the running game scene. Opening and closing one: its own Show (labels filled, the
// MessageBox's steps) through the end of the first frame of its appear animation, then its close
// through the first frame of its disappear animation; the goal is under 0.5 ms. And one steady
// frame with the level-up dialog open over a full 30 x 30 field while an income sweep runs; the
// goal is under 1 ms.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FullFieldStore.h"
#include "app/GameSession.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/FieldData.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxBonusCrate.h"
#include "game/ui/MessageBoxBuyTile.h"
#include "game/ui/MessageBoxDestroyElement.h"
#include "game/ui/MessageBoxExit.h"
#include "game/ui/MessageBoxLevelUp.h"
#include "game/ui/MessageBoxNewElement.h"
#include "game/ui/MessageBoxOfflineEarnings.h"
#include "game/ui/MessageBoxOptions.h"
#include "game/ui/MessageBoxRateMe.h"
#include "game/ui/MessageBoxTimeWarp.h"
#include "game/ui/SimpleMessageBox.h"

using namespace game;
using namespace app;

namespace {

// Simulated seconds per step, independent of real time: the loops of 60 steps below advance the
// scene by about one second.
constexpr float kFrame = 1.0f / 60.0f;

// Builds a new in-memory store on each call and hands over its ownership, so no benchmark run
// inherits progress saved by an earlier one.
std::unique_ptr<engine::KeyValueStore> FieldStore(int side) {
  auto store = engine::KeyValueStore::InMemory();
  WriteFullField(*store, side);
  return store;
}

// Owns one game session. Open must have returned true before scene() or Step() is used, since
// scene() dereferences the active scene; after a false return, error holds the line to report.
struct Game {
  std::unique_ptr<GameSession> session = std::make_unique<GameSession>();
  std::string error;

  bool Open(int side) {
    AppError failure;
    SessionOptions options;
    options.seed = 1;
    // The || runs StartScene only once Open has succeeded, and both report through the same
    // failure object.
    if (!session->Open(options, FieldStore(side), std::make_unique<engine::FakeClock>(),
                       std::make_unique<engine::RecordingAudioDevice>(), failure) ||
        !session->StartScene(1, failure)) {
      error = failure.line;
      return false;
    }
    // Ten frames, about 0.17 simulated seconds, run here so that the scene's first steps stay out
    // of the measurements.
    for (int i = 0; i < 10; ++i) {
      session->app().Step(kFrame);
    }
    return true;
  }
  engine::Scene& scene() { return *session->app().scenes().active(); }
  void Step() { session->app().Step(kFrame); }
};

// How each dialog is opened and closed by the game: its own operations.
struct DialogCase {
  // Serves both as the benchmark's label and as the object name passed to Find, so it must match
  // the scene object exactly.
  const char* name;
  std::function<void(engine::GameObject&)> show;
  std::function<void(engine::GameObject&)> close;
};

// Covers dialogs whose Show and Close need no arguments. The component is looked up again inside
// each lambda, so that lookup is part of the measured time.
template <class T>
DialogCase Case(const char* name) {
  return {name, [](engine::GameObject& o) { o.GetComponent<T>()->Show(); },
          [](engine::GameObject& o) { o.GetComponent<T>()->Close(); }};
}

// Built once, on the first call. The benchmark argument indexes this list directly, so the order
// decides which argument runs which dialog, and the range registered for BM_DialogOpenClose has to
// change with the number of entries.
const std::vector<DialogCase>& Cases() {
  static const std::vector<DialogCase> cases = {
      Case<MessageBoxLevelUp>("MessageBoxLevelUp"),
      Case<MessageBoxTimeWarp>("MessageBoxTimeWarp"),
      Case<MessageBoxBonusCrate>("MessageBoxBonusCrate"),
      Case<MessageBoxNewElement>("MessageBoxNewElement"),
      {"SimpleMessageBox",
       [](engine::GameObject& o) { o.GetComponent<SimpleMessageBox>()->NoMoreSpaceMessage(); },
       [](engine::GameObject& o) { o.GetComponent<MessageBox>()->Close(); }},
      {"MessageBoxBuyTile",
       [](engine::GameObject& o) { o.GetComponent<MessageBoxBuyTile>()->ShowCrystalMode(); },
       [](engine::GameObject& o) { o.GetComponent<MessageBoxBuyTile>()->Close(); }},
      Case<MessageBoxDestroyElement>("MessageBoxDestroyElement"),
      Case<MessageBoxOptions>("MessageBoxOptions"),
      {"MessageBoxRateMe",
       [](engine::GameObject& o) { o.GetComponent<MessageBoxRateMe>()->Show(); },
       [](engine::GameObject& o) { o.GetComponent<MessageBoxRateMe>()->Close(0); }},
      Case<MessageBoxExit>("MessageBoxExit"),
  };
  return cases;
}

void BM_DialogOpenClose(benchmark::State& state) {
  const DialogCase& c = Cases()[static_cast<size_t>(state.range(0))];
  state.SetLabel(c.name);
  Game game;
  // On a 3 x 3 field the coordinates run from 0 to 2, so cell (1, 1), used below, is the middle
  // one; WriteFullField gives it family (1 + 1) % 2 = 0 and rank (5 + 7) % 20 = 12.
  if (!game.Open(3)) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  engine::GameObject* dialog = game.scene().Find(c.name);
  // A missing object and an object without a MessageBox both end as null, so one check handles
  // both.
  MessageBox* box = dialog != nullptr ? dialog->GetComponent<MessageBox>() : nullptr;
  if (box == nullptr) {
    state.SkipWithError("no such dialog in the game scene");
    return;
  }
  // The bonus crate reads the selected element; any element on the field serves.
  auto* manager = game.scene().container().Resolve<GameManager>();
  auto* field = game.scene().container().Resolve<FieldData>();
  if (field != nullptr && manager != nullptr && field->GetCell(1, 1) != nullptr) {
    manager->SetSelectedElement(field->GetCell(1, 1)->element);
  }
  for (auto _ : state) {
    c.show(*dialog);
    game.Step();
    c.close(*dialog);
    game.Step();
    state.PauseTiming();
    // Untimed: the disappear animation plays out so that the next show starts from a hidden box.
    // The limit of 60 frames keeps a box that stays visible from hanging the run.
    for (int i = 0; i < 60 && box->isVisible(); ++i) {
      game.Step();
    }
    // Selects the element again while the clock is stopped, so each show finds a selection
    // whatever the last pass did to it.
    if (manager != nullptr && field != nullptr && field->GetCell(1, 1) != nullptr) {
      manager->SetSelectedElement(field->GetCell(1, 1)->element);
    }
    state.ResumeTiming();
  }
}
// Arguments 0 to 9 are the ten entries of Cases(), one benchmark run for each.
BENCHMARK(BM_DialogOpenClose)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

// The offline-earnings dialog opens only with something to offer, so it gets its own case.
void BM_OfflineEarningsOpenClose(benchmark::State& state) {
  Game game;
  if (!game.Open(3)) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  auto* dialog = game.scene().FindObjectOfType<MessageBoxOfflineEarnings>(true);
  auto* resources = game.scene().container().Resolve<ResourceManager>();
  for (auto _ : state) {
    state.PauseTiming();
    // Refilled before every pass and outside the timing, so that each Show has earnings to offer
    // even if the previous pass used them up.
    for (const auto& record : resources->resources) {
      record->offlineEarnings = 1000.0;
    }
    state.ResumeTiming();
    dialog->Show();
    game.Step();
    dialog->Close();
    game.Step();
    state.PauseTiming();
    for (int i = 0; i < 60 && dialog->messageBox->isVisible(); ++i) {
      game.Step();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OfflineEarningsOpenClose)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameWithDialogOpen(benchmark::State& state) {
  constexpr int kSide = 30;
  Game game;
  if (!game.Open(kSide)) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  auto* field = game.scene().container().Resolve<FieldData>();
  // Requires all 30 * 30 = 900 cells, because a smaller field would give a flattering time under
  // the same name.
  if (field == nullptr || field->GetNumberOfCells() != kSide * kSide) {
    state.SkipWithError("the 30 x 30 field was not loaded");
    return;
  }
  auto* levelUp = game.scene().FindObjectOfType<MessageBoxLevelUp>(true);
  levelUp->Show();
  for (int i = 0; i < 60; ++i) {
    game.Step();  // past the appear animation: the steady state
  }
  int frame = 0;
  for (auto _ : state) {
    // Frames 0, 60, 120 and so on start a sweep, one per simulated second, so income keeps being
    // paid throughout the measured frames.
    if (frame % 60 == 0) {
      field->ProfitCallback();
    }
    game.Step();
    ++frame;
  }
  // Read after the last frame: 1 shows that the dialog was still open at the end, while 0 means
  // the timings include frames without it.
  state.counters["dialog_open"] = levelUp->messageBox->isOpen() ? 1.0 : 0.0;
  state.counters["cells"] = static_cast<double>(field->GetNumberOfCells());
}
BENCHMARK(BM_SteadyFrameWithDialogOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
