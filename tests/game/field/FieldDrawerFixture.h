#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "engine/services/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/InverseY.h"
#include "game/economy/ResourceManager.h"
#include "game/field/CameraLerp.h"
#include "game/field/Cursor.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FXManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/scene/GameWorld.h"
#include "game/ui/SkinController.h"

using namespace game;

namespace field_drawer_test {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the raises of the events it watches.
class EventCounter {
 public:
  EventCounter(EventManager& bus, std::initializer_list<GameEvent> watched) {
    for (GameEvent e : watched) {
      taps_.push_back(std::make_unique<Tap>(Tap{this, e}));
      listeners_.emplace_back(bus, e, EventManager::Listener::Of(taps_.back().get(), [](Tap& tap) {
                                tap.counter->events.push_back(tap.event);
                              }));
    }
  }
  int Count(GameEvent e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
  std::vector<GameEvent> events;

 private:
  struct Tap {
    EventCounter* counter = nullptr;
    GameEvent event = GameEvent::EMPTY_LEVEL_BUILT;
  };
  std::vector<std::unique_ptr<Tap>> taps_;
  std::vector<ScopedListener> listeners_;
};

struct SceneOptions {
  SKINS edition = SKINS::LUMENTA;
  int fieldWidth = 3;
  int fieldHeight = 3;  // 0: no field is built
  int screenWidth = 1080;
  int screenHeight = 1920;
  // Changes the edition's skin before the scene starts (the drawer makes its tiles then).
  std::function<void(SkinContainer&)> editSkin{};
};

// The field's drawing in a game scene with the real composition: the edition's skins, the grid
// with the drawer and its six layers, the main camera with its glide, a UI canvas with the
// cursor's frame, and a game manager kept inactive (its start-up is not under test here; the
// composition still finds it, and its selected element is plain state). The field is built by
// hand before the first frame.
class FieldDrawerScene {
 public:
  explicit FieldDrawerScene(SceneOptions options = {})
      : options_(std::move(options)), screen(options_.screenWidth, options_.screenHeight) {
    app.projectContainer().BindInstance<GameConfig>(config);
    app.projectContainer().BindInstance<engine::Screen>(screen);
    app.resources().AddRoot(MERGEGAME_ASSET_DIR);
    app.scenes().Register(1, "game", [this](engine::Scene& s) { Build(s); });
    app.scenes().LoadSceneNow(1);
    scene = app.scenes().active();
    bus = &scene->container().Get<EventManager>();
    field = &scene->container().Get<FieldData>();
    if (options_.fieldHeight > 0) {
      field->BuildEmpty(options_.fieldWidth, options_.fieldHeight);
    }
    app.Step(kFrame);  // runs every Start
  }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) {
      app.Step(kFrame);
    }
  }
  void Run(float seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5f)); }

  // The field positions (rows counted downwards) that hold a tile on the layer, in reading
  // order.
  static std::vector<engine::Vector3Int> Positions(const engine::Tilemap& layer) {
    std::vector<engine::Vector3Int> out;
    for (const auto& [cell, tile] : layer.tiles()) {
      out.push_back(InverseY(cell));
    }
    std::sort(out.begin(), out.end(), [](engine::Vector3Int a, engine::Vector3Int b) {
      return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return out;
  }
  // The art name of the tile at field position (x, y), or "" when there is none.
  static std::string NameAt(const engine::Tilemap& layer, int32_t x, int32_t y) {
    auto tile = layer.GetTile(InverseY({x, y, 0}));
    return tile && tile->sprite ? tile->sprite->name : std::string();
  }

  // An element standing on (x, y), as loading places one.
  Element& PlaceElement(int32_t x, int32_t y, ElementType type, int32_t index,
                        BoxType box = BoxType::NONE) {
    engine::GameObject& object = scene->CreateObject("Element");
    Element& element = object.AddComponent<Element>();
    element.id = {type, index};
    element.box = box;
    Cell* cell = field->GetCell(x, y);
    element.startCell = cell;
    cell->element = &element;
    return element;
  }

  // A button-like rectangle on the UI canvas at an anchored position (canvas units from the
  // canvas centre; one unit is one pixel on the default 1080 x 1920 screen).
  engine::GameObject& MakeButton(const std::string& name, engine::Vector2 position,
                                 engine::Vector2 size) {
    engine::GameObject& object = canvas->gameObject().CreateChild(name);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return object;
  }

  const SkinContainer& skin() const { return *skins->currentSkin; }

 private:
  SceneOptions options_;

 public:
  // The screen and the configuration outlive the app, whose scene refers to them.
  engine::Screen screen;
  GameConfig config;
  engine::App app;

  engine::Scene* scene = nullptr;
  EventManager* bus = nullptr;
  FieldData* field = nullptr;
  SkinController* skins = nullptr;
  engine::Grid* grid = nullptr;
  FieldDrawer* drawer = nullptr;
  engine::Tilemap* shallow = nullptr;
  engine::Tilemap* ground = nullptr;
  engine::Tilemap* surface = nullptr;
  engine::Tilemap* water = nullptr;
  engine::Tilemap* selection = nullptr;
  engine::Tilemap* highlight = nullptr;
  engine::Camera* camera = nullptr;
  CameraLerp* lerp = nullptr;
  engine::Canvas* canvas = nullptr;
  Cursor* cursor = nullptr;
  GameManager* gameManager = nullptr;

 private:
  // The game's own composition, its game manager switched off before the scene starts; the
  // cursor's glide and the grid's first cell size are the fixture's, so a test sees them change.
  void Build(engine::Scene& s) {
    GameWorldOptions worldOptions;
    worldOptions.skin = options_.edition;
    worldOptions.adverts = false;
    GameWorld world;
    std::string error;
    const bool built = GameWorld::Build(s, worldOptions, world, error);
    (void)built;
    skins = world.skinController;
    if (options_.editSkin) {
      options_.editSkin(skins->skinOriginal);
      options_.editSkin(skins->skinReskin);
      skins->updateVisible();
    }
    const FieldView& view = world.fieldView;
    grid = view.grid;
    grid->cellSize = {7.0f, 7.0f, 0.0f};  // the drawer takes the skin's size
    drawer = view.fieldDrawer;
    water = view.waterTilemap;
    shallow = view.shallowTilemap;
    ground = view.groundTilemap;
    surface = view.surfaceTilemap;
    highlight = view.similarElementsHighlightTilemap;
    selection = view.selectionTilemap;
    camera = view.camera;
    lerp = view.cameraLerp;
    cursor = view.cursor;
    cursor->transitionTime = 0.2f;
    cursor->oversizeScale = 1.1f;
    canvas = cursor->gameObject().parent()->GetComponent<engine::Canvas>();
    gameManager = world.gameManager;
    gameManager->gameObject().SetActive(false);
  }
};

}  // namespace field_drawer_test
