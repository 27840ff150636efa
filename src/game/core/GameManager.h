#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "game/core/PlayTimeRecorder.h"
#include "game/field/BoxType.h"
#include "game/field/ElementType.h"

namespace engine {
class Container;
class GameObject;
class Grid;
}  // namespace engine

namespace game {

class AdProvider;
class AnalyticsManager;
class Cell;
class CoinShop;
class CrystalShop;
class Element;
class ElementDataManager;
class EventManager;
class FieldData;
class FieldDrawer;
class FXManager;
class Pool;
class ResourceManager;
class SaveLoad;
class SkinController;
class WidgetSorter;
struct GameConfig;

// Runs the game scene from start-up to quit: starts the other managers in order, spawns new
// elements onto free cells (boxes, chests, bonus chests, cross-promotion chests) and keeps the
// chest counter, measures the time the player was away for offline earnings, places the pay
// cell through which the second edition grows its field, and picks the buy-cell dialog when the
// field is full. Found in the game scene by the composition.
//
// World mapping: field positions count rows downwards, the world grid counts y upwards; the
// field grid set in the scene (`fieldGrid`) maps the flipped position to world cell centres.
class GameManager : public engine::Component {
 public:
  // Time away above this many seconds pays offline earnings.
  static constexpr double kOfflineEarningsThreshold = 60.0;
  // Chests since the last bonus chest before a chest may become a bonus chest.
  static constexpr int32_t kChestsPerBonusChest = 15;
  // More cells than this always offer the cell for crystals when the field is full.
  static constexpr int32_t kSmallFieldCells = 15;

  // Scene references.
  Pool* elementsPool = nullptr;
  engine::Prefab payCellElement{};    // template of the pay cell
  engine::Grid* fieldGrid = nullptr;  // the world grid of the field

  engine::GameObject* payCellInstance = nullptr;  // the pay cell on the field, if any
  // The cell the current pay cell stands on; null when there is none.
  Cell* buyCell = nullptr;
  // True while a dialog is open: elements and the pay cell ignore taps.
  bool lockElementClicks = false;
  // The element made by the last NewElement.
  Element* lastCreatedElement = nullptr;

  // Injected. Required (the game scene binds them all) and never null once injected, but for the
  // three marked optional.
  GameConfig* config = nullptr;
  SaveLoad* saveLoad = nullptr;
  FieldData* fieldData = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  FXManager* fxManager = nullptr;
  EventManager* eventManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  CoinShop* coinShop = nullptr;
  AdProvider* adProvider = nullptr;              // optional: a build without adverts binds none
  AnalyticsManager* analyticsManager = nullptr;  // optional: a build without analytics binds none
  ElementDataManager* elementDataManager = nullptr;
  engine::Container* container = nullptr;
  CrystalShop* crystalShop = nullptr;
  WidgetSorter* widgetSorter = nullptr;  // optional: a build without cross-promotion binds none
  SkinController* skinController = nullptr;
  GameManager* gameManager = nullptr;  // this instance, through which the counter is kept

  void Inject(engine::Container& c) override;
  // Sets the target frame rate to 60.
  void Awake() override;
  // The start-up sequence: counter and pay cell cleared, analytics, single touch, loading, ads,
  // the income clock, the first draw, NO_MORE_SPACE, offline earnings.
  void Start() override;
  // Starts after the scene's other components, so that every listener of the loading events
  // (the HUD's labels among them) is in place when loading raises them.
  int StartOrder() const override { return 100; }
  void OnDestroy() override;
  // Keeps the stored play time with every commit (PlayTimeRecorder); while the window is
  // unfocused but still running, notes the moment of each frame.
  void Update() override;
  // Lost: stores the play time. Regained: time scale 1, then offline earnings, counted from the
  // last frame that ran while unfocused when there was one. Ignored before loading began.
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  // Stores all progress and the play time; nothing before loading began.
  void OnApplicationQuit() override;

  Element* SelectedElement() const { return _selectedElement; }
  void SetSelectedElement(Element* element) { _selectedElement = element; }
  int32_t ChestCounter() const { return chestCounter; }
  // Stores the counter at once and logs "ChestCounter: " and the value.
  void SetChestCounter(int32_t value);

  // Puts a new element on a random free cell: with elementId exactly that element, otherwise a
  // rank chosen by the spawning rules for the cell's family. False, NO_MORE_SPACE and nothing
  // else when no cell is free.
  bool NewElement(std::optional<ElementId> elementId, BoxType box);
  // The rank a bonus chest holds, from the family's highest unlocked rank m: m - 1 up to m = 4,
  // m - 3 for 5 to 8, m - 3 or m - 4 with equal chance from 9. May be negative; spawning raises
  // it to 0.
  int32_t GetElementIndexForBonusChest(const Element& element);

  // Puts a copy of the pay-cell template on the cell; nothing for a null cell.
  void CreatePayCell(Cell* cell);
  // Completes the purchase of the pay cell's cell and places the next pay cell. The confirmation
  // callback of the buy-cell dialog; free is not used.
  void BuyCellAndCreateNewPayCell(bool free);
  // Stores all progress, then loads the main menu.
  void GoToMainMenu();
  // On NO_MORE_SPACE: the crystal form of the buy-cell dialog when the field has more than 15
  // cells or the next cell is affordable; otherwise the advert form in the default edition and,
  // in the second one, the "no_more_space" message (when the scene has its SimpleMessageBox).
  void NoMoreSpace();

  // Offers offline earnings when the field exists and the player was away more than 60 seconds,
  // adding any offer an earlier run made that was never taken (which is offered even after a
  // shorter time away).
  void CountOfflineEarnings();
  // Writes now to "last_play_time" as a packed date.
  void storeLastPlayTime();
  // Seconds from the stored play time to now (negative when it lies ahead); 0 when none is
  // stored.
  double getLastPlayTime();

  // The world centre of a field position's grid cell.
  engine::Vector3 CellWorldPosition(engine::Vector3Int fieldPosition) const;
  // The field position of the grid cell under a world point.
  engine::Vector3Int FieldPositionAt(engine::Vector3 world) const;

 private:
  // Whether the next spawn without a fixed id is to be a cross-promotion chest (and clears the
  // request).
  bool TakeCrossPromoRequest();
  void storeLastPlayTimeAt(engine::Clock::TimePoint moment);
  bool NextCellAffordable() const;

  Element* _selectedElement = nullptr;
  int32_t chestCounter = 0;
  bool listening_ = false;
  bool loadingBegun_ = false;
  bool unfocused_ = false;     // focus lost and not yet regained
  bool ranUnfocused_ = false;  // a frame ran since the focus was lost
  bool recordingPlayTime_ = false;
  bool clockWarned_ = false;  // the out-of-range clock was reported
  PlayTimeRecorder playTime_{};
  engine::Clock::TimePoint lastUnfocusedFrame_{};
};

}  // namespace game
