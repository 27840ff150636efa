#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../economy/EventLog.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Grid.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/economy/BoostManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/BuyTileAvailable.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FXManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/field/PayCell.h"
#include "game/field/Pool.h"
#include "game/field/ProfitPopUp.h"
#include "game/field/ProfitPopUpLayer.h"
#include "game/field/TileAvailableIndicator.h"
#include "game/scene/GameWorld.h"
#include "game/ui/ProgramAnimation.h"
#include "game/ui/SkinController.h"

using namespace game;

namespace field_test {

// Seconds per simulated frame; Start and Run step the app by exactly this much, so timing does not
// depend on the machine.
constexpr float kFrame = 1.0f / 60.0f;

// Records, in order, every raise of the events it watches.
using EventRecorder = economy_test::EventLog;

// The game scene as every front end composes it (GameWorld), with a small element pool, for an
// edition. Nothing runs until Start.
class GameSceneFixture {
 public:
  explicit GameSceneFixture(SKINS skin = SKINS::LUMENTA, int fieldWidth = 3, int fieldHeight = 3,
                            int pooledElements = 4)
      : skin_(skin), width_(fieldWidth), height_(fieldHeight), pooled_(pooledElements) {
    config.profitPeriod = 5.0f;
    app.projectContainer().BindInstance<GameConfig>(config);
    app.resources().AddRoot(MERGEGAME_ASSET_DIR);
    app.random().Seed(1);
    app.scenes().Register(1, "game", [this](engine::Scene& s) { Build(s); });
    app.scenes().LoadSceneNow(1);
    scene = app.scenes().active();
    bus = &scene->container().Get<EventManager>();
    field = &scene->container().Get<FieldData>();
    boosts = &scene->container().Get<BoostManager>();
  }

  // The first frame: the managers start and loading builds a fresh 3 x 3 field, which is then
  // rebuilt at the fixture's size.
  void Start() {
    app.Step(kFrame);
    field->BuildEmpty(width_, height_);
  }

  // Runs frames for seconds of game time.
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.4 s is 24 frames even if the float quotient lands
    // just under 24. Less than half a frame runs nothing.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      app.Step(kFrame);
    }
  }

  // Leaves (x, y) the only free cell: every other empty ordinary cell becomes Gold, which counts
  // as a cell but takes no element.
  void OnlyFree(int32_t x, int32_t y) {
    for (auto& row : field->rows) {
      for (auto& cell : row) {
        // The target cell is left as it is, so it must already be empty and able to take an
        // element.
        const bool target = cell->position.x == x && cell->position.y == y;
        if (!target && cell->element == nullptr) {
          cell->type = CellType::Gold;
        }
      }
    }
  }

  // An unpacked element placed on (x, y) the way loading places one.
  Element& Place(int32_t x, int32_t y, ElementType type, int32_t index,
                 BoxType box = BoxType::NONE) {
    // The cell must lie inside the field, so call Start first.
    Cell* cell = field->GetCell(x, y);
    // The pool hands the object out switched on, and grows by a copy when no entry is free.
    engine::GameObject& object = pool->GetObject();
    object.transform().SetPosition(gameManager->CellWorldPosition(cell->position));
    Element& e = *object.GetComponent<Element>();
    e.SetType(type);
    e.SetIndex(index);
    e.SetBox(box);
    // A boxed element starts with dragging off.
    e.dragEnabled = box == BoxType::NONE;
    // Element and cell refer to each other, and both links are needed: OnlyFree, for one, tells an
    // occupied cell by its element pointer. An element already on the cell would lose its place
    // there.
    e.startCell = cell;
    cell->element = &e;
    return e;
  }

  // Only the world position is filled in; the other event fields keep their defaults.
  engine::PointerEventData PointerAt(engine::Vector3 world) const {
    engine::PointerEventData e;
    e.worldPosition = world;
    return e;
  }
  engine::Vector3 CentreOf(int32_t x, int32_t y) const {
    return gameManager->CellWorldPosition({x, y, 0});
  }

  // Press, drag to a world point, release there: the order the input system reports a drag in.
  void DragElement(Element& e, engine::Vector3 to) {
    // Taken once before the first event, because the element may move during the drag and the
    // half-way point must still be measured from the start.
    const engine::Vector3 from = e.transform().position();
    e.OnPointerDown(PointerAt(from));
    e.OnBeginDrag(PointerAt(from));
    // Two moves are reported, half way and at the target: from x = 0 to x = 2 the element sees 1,
    // then 2.
    e.OnDrag(PointerAt((from + to) * 0.5f));
    e.OnDrag(PointerAt(to));
    e.OnPointerUp(PointerAt(to));
    e.OnEndDrag(PointerAt(to));
  }
  // Press and release at one point with no drag events between them.
  void Tap(Element& e) {
    const engine::Vector3 at = e.transform().position();
    e.OnPointerDown(PointerAt(at));
    e.OnPointerUp(PointerAt(at));
  }

  // Counts the pool entries in use, since free ones are switched off. It looks at each object's
  // own flag, not at its parents'.
  int ActiveElements() const {
    int n = 0;
    for (engine::GameObject* o : pool->objects) {
      n += o->activeSelf() ? 1 : 0;
    }
    return n;
  }

  // How high above its cell a chest starts its fall.
  float FallHeight() const { return static_cast<const FallAnimation*>(assets->fall)->height; }

  // Writes straight into the catalogue's data, so no unlocking code runs. The catalogue must have
  // an entry for the type.
  void SetMaxUnlocked(ElementType type, int32_t value) {
    catalogue->GetData(type)->maxUnlocked = value;
  }

  GameConfig config;
  // Members are destroyed in reverse order, so app and its scene go before the config and the
  // animations declared above.
  engine::App app;

  engine::Scene* scene = nullptr;
  EventManager* bus = nullptr;
  FieldData* field = nullptr;
  BoostManager* boosts = nullptr;
  GameManager* gameManager = nullptr;
  Pool* pool = nullptr;
  engine::Grid* grid = nullptr;
  ElementDataManager* catalogue = nullptr;
  ResourceManager* resources = nullptr;
  SkinController* skins = nullptr;
  FXManager* fx = nullptr;
  FieldDrawer* drawer = nullptr;
  Pool* mergeFxPool = nullptr;
  ElementAssets* assets = nullptr;
  int indicatorFires = 0;  // "Anim" triggers of the tile indicator

 private:
  // The game's own composition, with a smaller pool; the tile indicator's trigger is counted
  // instead of punching its (undrawn) transform.
  void Build(engine::Scene& s) {
    GameWorldOptions options;
    options.skin = skin_;
    options.pooledElements = pooled_;
    options.pooledMergeEffects = 1;
    options.adverts = false;  // the tests that need adverts bring their own
    GameWorld world;
    std::string error;
    const bool built = GameWorld::Build(s, options, world, error);
    (void)built;
    gameManager = world.gameManager;
    pool = world.elementsPool;
    grid = world.fieldGrid;
    catalogue = world.elementDataManager;
    resources = world.resourceManager;
    skins = world.skinController;
    fx = world.fxManager;
    drawer = world.fieldDrawer;
    mergeFxPool = world.fxManager->mergeFXPool;
    assets = world.assets;
    if (auto* indicator = s.FindObjectOfType<TileAvailableIndicator>(true)) {
      indicator->gameObject().GetComponent<engine::Animator>()->AddClip(
          "Anim", [this](engine::GameObject&) { ++indicatorFires; });
    }
  }

 private:
  SKINS skin_ = SKINS::LUMENTA;
  int width_ = 3;
  int height_ = 3;
  int pooled_ = 4;
};

}  // namespace field_test
