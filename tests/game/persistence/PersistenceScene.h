#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Grid.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Clock.h"
#include "engine/services/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FXManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/field/PayCell.h"
#include "game/field/Pool.h"
#include "game/persistence/SaveLoad.h"
#include "game/scene/GameWorld.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/shops/CrystalShop.h"
#include "game/ui/SkinController.h"

using namespace game;

namespace persistence_test {

using namespace std::chrono_literals;
using Stored = std::map<std::string, engine::StoreValue>;

// 2024-01-01 00:00:00 UTC and its packed text (the tick count since year one with bit 63 set).
inline const engine::Clock::TimePoint kNewYear = engine::Clock::TimePoint(1704067200s);
// From year one to 1970 there are 62135596800 s; adding 1704067200 gives 63839664000 s, or
// 638396640000000000 ticks of 100 ns. With bit 63 set, the signed reading is that number minus
// 9223372036854775808.
inline constexpr const char* kNewYearPacked = "-8584975396854775808";

// Copies the store into a map sorted by key, so whole states can be compared in one check whatever
// order Keys() returns.
inline Stored Snapshot(const engine::KeyValueStore& store) {
  Stored out;
  for (const std::string& key : store.Keys()) {
    out[key] = *store.Get(key);
  }
  return out;
}

// Adds or overwrites the given keys and leaves others alone. A value that is not an int32_t must
// be a string, otherwise std::get throws.
inline void Fill(engine::KeyValueStore& store, const Stored& values) {
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      store.SetInt(key, *i);
    } else {
      store.SetString(key, std::get<std::string>(value));
    }
  }
}

// The game scene with the real composition (DefaultInstaller), on a store holding `stored` and a
// clock standing at kNewYear. The scene is composed and started but no frame runs, so the game
// manager's own start-up does not: each test loads when it wants to.
class PersistenceScene {
 public:
  // beforeLoad runs on the app before the scene is built: what it binds in the project
  // container is there for the scene's first frame.
  explicit PersistenceScene(const Stored& stored = {}, int pooledElements = 6,
                            const std::function<void(engine::App&)>& beforeLoad = {})
      : pooled_(pooledElements) {
    config.profitPeriod = 5.0f;
    config.elementForAdRechargeTime = 30.0f;
    auto fake = std::make_unique<engine::FakeClock>(kNewYear);
    clock = fake.get();
    app.SetClock(std::move(fake));
    Fill(app.store(), stored);
    app.projectContainer().BindInstance<GameConfig>(config);
    app.resources().AddRoot(MERGEGAME_ASSET_DIR);
    app.random().Seed(1);
    if (beforeLoad) {
      beforeLoad(app);
    }
    app.scenes().Register(1, "game", [this](engine::Scene& s) { Build(s); });
    app.scenes().LoadSceneNow(1);
    scene = app.scenes().active();
    engine::Container& c = scene->container();
    bus = &c.Get<EventManager>();
    field = &c.Get<FieldData>();
    saveLoad = &c.Get<SaveLoad>();
    shop = &c.Get<CrystalShop>();
    experience = &c.Get<ExperienceManager>();
    coins = &c.Get<CoinsManager>();
    boosts = &c.Get<BoostManager>();
    vibration = &c.Get<VibrationManager>();
    audio = &c.Get<AudioManager>();
  }

  // What the store holds at the end of the current frame: balances changed during it are
  // stored then, once.
  Stored Store() {
    // Runs the waiting end-of-frame work without stepping a frame, so no game time passes.
    app.frameEnd().Run();
    return Snapshot(app.store());
  }
  // The fallback text sets an absent key apart from one that holds an empty string.
  std::string Text(const char* key) {
    app.frameEnd().Run();
    return app.store().GetString(key, "<missing>");
  }

  // An element put on (x, y) the way spawning leaves one.
  Element& Place(int32_t x, int32_t y, ElementType type, int32_t index,
                 BoxType box = BoxType::NONE) {
    // The field must already contain (x, y). No frame has run to build one, so a test loads or
    // builds it first.
    Cell* cell = field->GetCell(x, y);
    engine::GameObject& object = pool->GetObject();
    object.transform().SetPosition(gameManager->CellWorldPosition(cell->position));
    Element& e = *object.GetComponent<Element>();
    e.SetType(type);
    e.SetIndex(index);
    e.SetBox(box);
    // Element and cell must point at each other.
    e.startCell = cell;
    cell->element = &e;
    return e;
  }

  int ActiveElements() const {
    int n = 0;
    for (engine::GameObject* o : pool->objects) {
      // Objects in use are switched on and free ones off, so this is the number of elements handed
      // out.
      n += o->activeSelf() ? 1 : 0;
    }
    return n;
  }

  GameConfig config;
  // Declared after the config and therefore destroyed before it.
  engine::App app;
  engine::FakeClock* clock = nullptr;
  // This pointer and those below it do not own their targets and are valid only while the scene
  // lives.
  engine::Scene* scene = nullptr;
  EventManager* bus = nullptr;
  FieldData* field = nullptr;
  SaveLoad* saveLoad = nullptr;
  CrystalShop* shop = nullptr;
  ExperienceManager* experience = nullptr;
  CoinsManager* coins = nullptr;
  BoostManager* boosts = nullptr;
  VibrationManager* vibration = nullptr;
  AudioManager* audio = nullptr;
  GameManager* gameManager = nullptr;
  Pool* pool = nullptr;
  ElementDataManager* catalogue = nullptr;
  ResourceManager* resources = nullptr;

 private:
  // The game's own composition, with a smaller pool and without adverts (the shop tests bring a
  // fake of their own through beforeLoad).
  void Build(engine::Scene& s) {
    GameWorldOptions options;
    options.pooledElements = pooled_;
    options.pooledMergeEffects = 1;
    options.adverts = false;
    GameWorld world;
    std::string error;
    const bool built = GameWorld::Build(s, options, world, error);
    (void)built;
    gameManager = world.gameManager;
    pool = world.elementsPool;
    catalogue = world.elementDataManager;
    resources = world.resourceManager;
  }

  int pooled_ = 6;
};

}  // namespace persistence_test
