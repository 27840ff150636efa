/*
 * Plays the real game scene on an in-memory device store, quits, and starts a second game on the
 * same store to see what survived. GameRun wires up the app, clock, settings and scene; Observe
 * turns a running game into a plain Progress value that two runs can be compared by. The device
 * values are shared and outlive each run, so they are the link between one run and the next. A
 * second test pins down the exact keys and text that a fresh start followed by a quit leaves
 * behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "DeviceBackend.h"
#include "engine/core/App.h"
#include "engine/di/Container.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueBackend.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "game/core/GameManager.h"
#include "game/core/PackedDate.h"
#include "game/core/SettingsInstaller.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"
#include "game/persistence/DoubleText.h"
#include "game/persistence/SaveLoad.h"
#include "game/scene/GameWorld.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/shops/CoinShop.h"
#include "game/shops/Commodity.h"
#include "game/shops/CrystalShop.h"

using namespace game;

namespace {

using namespace std::chrono_literals;
using Values = app_test::DeviceValues;
using app_test::DeviceBackend;

constexpr float kFrame = 1.0f / 60.0f;
// 2024-01-01 00:00:00 UTC.
const engine::Clock::TimePoint kNewYear = engine::Clock::TimePoint(1704067200s);

// One run of the game: the headless game scene on the device's store, its clock at `now`.
class GameRun {
 public:
  // Store, clock, asset root and bindings go in before the scene is loaded, because building the
  // scene and resolving its services draws on them.
  GameRun(std::shared_ptr<Values> device, engine::Clock::TimePoint now) {
    app.SetStore(engine::KeyValueStore::Open(std::make_unique<DeviceBackend>(std::move(device))));
    auto clock = std::make_unique<engine::FakeClock>(now);
    // Keeps a plain pointer for moving the time later; the app owns the clock from the next line
    // on.
    this->clock = clock.get();
    app.SetClock(std::move(clock));
    app.resources().AddRoot(MERGEGAME_ASSET_DIR);
    std::string error;
    loaded = settings.Load(app.resources(), "lumenta", error);
    settings.InstallBindings(app.projectContainer());
    // A fixed seed makes the game's random choices the same from run to run.
    app.random().Seed(7);
    // The callback captures this and writes into the run's members, so a GameRun must stay where
    // it was built.
    app.scenes().Register(1, "game", [this](engine::Scene& s) {
      std::string buildError;
      built = GameWorld::Build(s, GameWorldOptions{}, game, buildError);
    });
    // Loads at once and not on a later frame, since the next line already needs the scene's
    // container.
    app.scenes().LoadSceneNow(1);
    engine::Container& c = app.scenes().active()->container();
    field = &c.Get<FieldData>();
    saveLoad = &c.Get<SaveLoad>();
    shop = &c.Get<CrystalShop>();
    coinShop = &c.Get<CoinShop>();
    experience = &c.Get<ExperienceManager>();
    coins = &c.Get<CoinsManager>();
    boosts = &c.Get<BoostManager>();
    vibration = &c.Get<VibrationManager>();
    audio = &c.Get<AudioManager>();
    // The first frame starts the game manager, which loads.
    app.Step(kFrame);
  }

  void Play(float seconds) {
    // Adding 0.5 rounds to the nearest frame count; plain truncation could lose a frame to float
    // error. One second gives 60 steps, six seconds give 360.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
      app.Step(kFrame);
    }
  }

  // Members are destroyed in reverse order, so the settings outlive the app that they were bound
  // into.
  SettingsInstaller settings;
  engine::App app;
  engine::FakeClock* clock = nullptr;
  GameWorld game;
  bool loaded = false;
  bool built = false;
  // This and the pointers below are borrowed from the scene's container and hold only while that
  // scene is loaded.
  FieldData* field = nullptr;
  SaveLoad* saveLoad = nullptr;
  CrystalShop* shop = nullptr;
  CoinShop* coinShop = nullptr;
  ExperienceManager* experience = nullptr;
  CoinsManager* coins = nullptr;
  BoostManager* boosts = nullptr;
  VibrationManager* vibration = nullptr;
  AudioManager* audio = nullptr;
};

// Everything a player would notice was lost.
struct Progress {
  std::vector<std::vector<CellType>> cells;
  // x, y, family, rank, box of every element on the field, reading order.
  std::vector<std::tuple<int32_t, int32_t, ElementType, int32_t, BoxType>> elements;
  double blue = 0.0;
  double violet = 0.0;
  int32_t level = 0;
  float experience = 0.0f;
  std::vector<int32_t> unlocked;
  std::vector<std::vector<int32_t>> purchases;
  double coins = 0.0;
  int32_t multiplier = 0;
  int32_t chestCounter = 0;
  bool sound = false;
  bool vibration = false;

  friend bool operator==(const Progress&, const Progress&) = default;
};

// A balance keeps 15 significant digits in the store.
double AsStored(double balance) {
  // Both runs' balances pass through the same rounding, so digits that the store drops cannot fail
  // the comparison: 0.30000000000000004 becomes 0.3. Text that does not parse gives -1.
  return DoubleText::Parse(DoubleText::Format(balance)).value_or(-1.0);
}

// Reads the live managers and not the store, so a value that was saved but not restored is caught
// as well.
Progress Observe(GameRun& run) {
  Progress p;
  for (const auto& row : run.field->rows) {
    auto& types = p.cells.emplace_back();
    for (const auto& cell : row) {
      types.push_back(cell->type);
    }
  }
  for (const Cell* cell : run.field->GetBusyCells()) {
    const Element& e = *cell->element;
    p.elements.emplace_back(cell->position.x, cell->position.y, e.id.type, e.id.index, e.box);
  }
  p.blue = AsStored(run.game.resourceManager->GetResourceValue(ElementType::Inanimate));
  p.violet = AsStored(run.game.resourceManager->GetResourceValue(ElementType::Life));
  p.level = run.experience->Level();
  p.experience = run.experience->Experience();
  for (const ElementData& family : run.game.elementDataManager->data) {
    p.unlocked.push_back(family.maxUnlocked);
  }
  // Brings the purchase table to the catalogue's shape before it is copied, so that tables from
  // two runs can be compared entry by entry.
  run.shop->FitRegistryToCatalogue();
  p.purchases = run.shop->elementsPurchaseRegistry;
  p.coins = AsStored(run.coins->Coins());
  p.multiplier = run.boosts->ConstantMultiplier();
  p.chestCounter = run.game.gameManager->ChestCounter();
  p.sound = run.audio->enabled;
  p.vibration = run.vibration->enabled;
  return p;
}

TEST(SaveLoadSceneTest, WhatOneRunPlayedTheNextRunFindsAgain) {
  auto device = std::make_shared<Values>();
  // Declared outside the block so that it outlasts the first run, which is destroyed before the
  // second opens the same device.
  Progress played;
  {
    GameRun first(device, kNewYear);
    ASSERT_TRUE(first.loaded && first.built);
    GameManager& manager = *first.game.gameManager;
    ResourceManager& crystals = *first.game.resourceManager;
    crystals.AddResourceValue(ElementType::Inanimate, 1000.0);
    crystals.AddResourceValue(ElementType::Life, 1000.0);

    // Two equal elements, unpacked and merged by a drop.
    ASSERT_TRUE(manager.NewElement(ElementId{ElementType::Inanimate, 2}, BoxType::BOX));
    // Has to be picked up before the next NewElement call, which replaces lastCreatedElement.
    Element* a = manager.lastCreatedElement;
    ASSERT_TRUE(manager.NewElement(ElementId{ElementType::Inanimate, 2}, BoxType::BOX));
    Element* b = manager.lastCreatedElement;
    first.Play(1.0f);
    a->Action();
    b->Action();
    a->DragTo(b->startCell);
    // The element dropped upon survives and goes from rank 2 to 3; the dragged one is used up and
    // must not be touched afterwards.
    ASSERT_EQ(b->id, (ElementId{ElementType::Inanimate, 3}));

    first.shop->BuyElement({ElementType::Life, 1});  // 100 blue crystals, stays boxed
    ASSERT_EQ(first.shop->GetElementPurchaseCount({ElementType::Life, 1}), 1);
    ASSERT_TRUE(manager.NewElement(std::nullopt, BoxType::CHEST));
    ASSERT_TRUE(first.shop->BuyCell(false));
    // These 5 coins cover the commodity below, priced at 3, so the saved balance is neither zero
    // nor the amount added.
    first.coins->AddValue(5.0, "level_up", "level_up");
    Commodity x2;
    x2.type = CommodityType::MULTIPLIER_FOR_COINS;
    x2.price = 3.0f;
    x2.value = 2.0;
    ASSERT_TRUE(first.coinShop->Buy(x2, 1));
    first.vibration->ToggleEnabled();
    first.Play(6.0f);  // an income payout

    played = Observe(first);
    // Two elements merged into one, plus the bought one and the chest: 2 - 1 + 1 + 1 = 3.
    ASSERT_EQ(played.elements.size(), 3u);
    ASSERT_EQ(played.multiplier, 2);
    ASSERT_EQ(played.chestCounter, 1);
    first.app.Quit();
  }

  // Thirty seconds have passed on the clock, yet the comparison below is exact, so so short an
  // absence must not add anything to the balances.
  GameRun second(device, kNewYear + 30s);
  ASSERT_TRUE(second.loaded && second.built);
  EXPECT_EQ(Observe(second), played);
  for (const Cell* cell : second.field->GetBusyCells()) {
    EXPECT_TRUE(cell->element->spawnedOnStart);
  }
  // This scene has no tutorial, so nothing ended the first lessons: they are still under way.
  EXPECT_EQ(second.app.store().GetInt("tutorial_complete", -1), 0);
}

// Everything a fresh installation stores by starting the game and quitting at once.
TEST(SaveLoadSceneTest, AFreshInstallationStoresTheseKeysOnStartAndQuit) {
  auto device = std::make_shared<Values>();
  {
    GameRun run(device, kNewYear);
    ASSERT_TRUE(run.loaded && run.built);
    // Moves the clock off its starting time, so the expected times below can match only if they
    // were taken at quitting.
    run.clock->Advance(2s);
    run.app.Quit();
  }
  const std::string quit = PackedDate::ToText(PackedDate::Pack(kNewYear + 2s));
  // The explicit int32_t matters: counters are stored as integers while balances are stored as
  // text, and the two kinds do not compare equal.
  const Values expected = {
      {"Inanimate", "0"},
      {"Life", "0"},
      {"chest_counter", int32_t{0}},
      {"coins", "0"},
      {"elements", ""},
      {"experience", R"({"level":1,"experience":0.0})"},
      {"field_rows", "3,3,3,"},
      {"field_types", "0,1,0,1,0,1,0,1,0,"},
      {"last_play_time", quit},
      {"last_save_time", quit},
      {"max_unlocked", "[-1,-1]"},
      {"multiplier", int32_t{0}},
      {"tutorial_complete", int32_t{0}},
  };
  // Compares the whole map, so an unexpected extra key fails the test just as a missing one does.
  EXPECT_EQ(*device, expected);

  auto reopened = engine::KeyValueStore::Open(std::make_unique<DeviceBackend>(device));
  // The experience value is itself JSON kept as text, which is why its quotes appear escaped in
  // the dump.
  EXPECT_EQ(engine::DumpStoreJson(*reopened),
            R"({"Inanimate":"0","Life":"0","chest_counter":0,"coins":"0","elements":"",)"
            R"("experience":"{\"level\":1,\"experience\":0.0}","field_rows":"3,3,3,",)"
            R"("field_types":"0,1,0,1,0,1,0,1,0,","last_play_time":")" +
                quit + R"(","last_save_time":")" + quit +
                R"(","max_unlocked":"[-1,-1]","multiplier":0,"tutorial_complete":0})");
}

}  // namespace
