#include "game/core/GameManager.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/render/Grid.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/InverseY.h"
#include "game/core/MyDebug.h"
#include "game/core/PackedDate.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FXManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/field/PayCell.h"
#include "game/field/Pool.h"
#include "game/persistence/PendingRewards.h"
#include "game/persistence/SaveLoad.h"
#include "game/persistence/StoredRange.h"
#include "game/services/AdProvider.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/WidgetSorter.h"
#include "game/shops/CoinShop.h"
#include "game/shops/CrystalShop.h"
#include "game/ui/SimpleMessageBox.h"
#include "game/ui/SkinController.h"

namespace game {

namespace {

constexpr const char* kLastPlayTimeKey = PlayTimeRecorder::kKey;
constexpr int kTargetFrameRate = 60;
// Packed dates count in steps of 100 nanoseconds; a double keeps the fraction of a second when
// dividing.
constexpr double kTicksPerSecond = 1e7;

const char* FamilyName(ElementType type) {
  return type == ElementType::Life ? "Life" : "Inanimate";
}

// The chance that a chest becomes a bonus chest, by the family's highest unlocked rank.
float BonusChestProbability(int32_t maxUnlocked) {
  // A family with nothing known to be unlocked (-1) also lands here. Rank 10 gives 0.1, 11 to 20
  // give 0.08, and 21 gives 0.06.
  if (maxUnlocked < 11) {
    return 0.1f;
  }
  if (maxUnlocked <= 20) {
    return 0.08f;
  }
  return 0.06f;
}

}  // namespace

void GameManager::Inject(engine::Container& c) {
  config = &c.Get<GameConfig>();
  fieldData = &c.Get<FieldData>();
  fxManager = &c.Get<FXManager>();
  eventManager = &c.Get<EventManager>();
  resourceManager = &c.Get<ResourceManager>();
  coinShop = &c.Get<CoinShop>();
  elementDataManager = &c.Get<ElementDataManager>();
  container = &c;
  skinController = &c.Get<SkinController>();
  gameManager = &c.Get<GameManager>();
  fieldDrawer = &c.Get<FieldDrawer>();
  saveLoad = &c.Get<SaveLoad>();
  crystalShop = &c.Get<CrystalShop>();
  analyticsManager = c.Resolve<AnalyticsManager>();
  widgetSorter = c.Resolve<WidgetSorter>();
  adProvider = c.Resolve<AdProvider>();
}

void GameManager::Awake() {
  app().time().targetFrameRate = kTargetFrameRate;
}

void GameManager::Start() {
  chestCounter = 0;
  buyCell = nullptr;
  if (analyticsManager != nullptr && config->analyticsEnabled) {
    analyticsManager->Init();
  }
  // A scene without input (a test's) has no touches to limit.
  if (auto* input = container->Resolve<engine::Input>()) {
    input->multiTouchEnabled = false;
  }
  loadingBegun_ = true;
  saveLoad->Load();  // builds or restores the field, then LOADNIG_COMPLETED
  if (adProvider != nullptr && config->adsEnabled) {
    adProvider->Init();
  }
  fieldData->motionScene = &scene();
  fieldData->Init();
  // The camera jumps to its first framing instead of gliding in from nowhere.
  fieldDrawer->smoothCameraMovement = false;
  fieldDrawer->Draw();
  fieldDrawer->smoothCameraMovement = true;
  eventManager->StartListening(GameEvent::NO_MORE_SPACE, this, &GameManager::NoMoreSpace);
  listening_ = true;
  CountOfflineEarnings();
  // The time away is counted (and an offer made is stored); from here on every commit carries
  // the play time, so a kill never pays again for time the game ran.
  recordingPlayTime_ = true;
}

void GameManager::OnDestroy() {
  recordingPlayTime_ = false;
  playTime_.Stop();
  if (listening_) {
    eventManager->StopListening(GameEvent::NO_MORE_SPACE, this, &GameManager::NoMoreSpace);
    listening_ = false;
  }
}

void GameManager::Update() {
  if (recordingPlayTime_) {
    playTime_.Frame(app());
  }
  if (unfocused_) {
    lastUnfocusedFrame_ = app().clock().Now();
    ranUnfocused_ = true;
  }
}

void GameManager::OnApplicationFocus(bool hasFocus) {
  // Before loading the stored play time is the one the time away is measured from; writing now
  // over it would lose that time.
  if (!loadingBegun_) {
    return;
  }
  if (!hasFocus) {
    storeLastPlayTime();
    unfocused_ = true;
    // Cleared on each loss, so a frame moment from an earlier unfocused spell is not taken for
    // this one.
    ranUnfocused_ = false;
    return;
  }
  // A window that lost focus without being minimised keeps running and earning; only the time
  // after its last frame was time away, or the same seconds would be paid twice.
  if (unfocused_ && ranUnfocused_) {
    // If focus goes at second 0, frames run until second 300 and focus returns at second 1000, the
    // stored time moves to 300 and 700 seconds count as away.
    storeLastPlayTimeAt(lastUnfocusedFrame_);
  }
  unfocused_ = false;
  ranUnfocused_ = false;
  app().time().timeScale = 1.0f;
  CountOfflineEarnings();
}

void GameManager::OnApplicationPause(bool paused) {
  if (analyticsManager != nullptr) {
    analyticsManager->OnApplicationPause(paused);
  }
}

void GameManager::OnApplicationQuit() {
  if (!loadingBegun_) {
    return;  // nothing was loaded, so nothing is stored over what was
  }
  saveLoad->Save();
  storeLastPlayTime();
}

void GameManager::SetChestCounter(int32_t value) {
  chestCounter = value;
  saveLoad->SaveChestCounter();
  MyDebug::Info("ChestCounter: " + std::to_string(value));
}

// ---- Time away ----

void GameManager::storeLastPlayTime() {
  playTime_.WriteNow(app());
}

void GameManager::storeLastPlayTimeAt(engine::Clock::TimePoint moment) {
  if (!app().clock().InRange()) {
    app().store().DeleteKey(kLastPlayTimeKey);  // see PlayTimeRecorder
    return;
  }
  app().store().SetString(kLastPlayTimeKey, PackedDate::ToText(PackedDate::Pack(moment)));
}

double GameManager::getLastPlayTime() {
  const engine::Clock& clock = app().clock();
  const engine::Clock::TimePoint now = clock.Now();
  // The default "0" parses to 0, which leaves the stored moment equal to now, so a first run
  // measures 0 seconds away.
  const std::string text = app().store().GetString(kLastPlayTimeKey, "0");
  int64_t packed = 0;
  if (const auto parsed = PackedDate::Parse(text)) {
    packed = *parsed;
  } else {
    engine::Log::Error("game: unreadable last_play_time \"" + text + "\", counted as now");
  }
  std::optional<engine::Clock::TimePoint> then = now;
  if (packed != 0) {
    then = PackedDate::TryUnpack(packed, clock);
  }
  if (!then) {
    // Past 2262 or before 1677 it cannot be a moment of this game; paying for it would pay on
    // every start.
    engine::Log::Error("game: last_play_time \"" + text + "\" is no moment, counted as now");
    then = now;
  }
  // Each moment is turned into local wall-clock ticks with its own UTC offset, so an offset that
  // grows by an hour in between adds 3600 seconds.
  const int64_t ticks = PackedDate::LocalTicks(now, clock) - PackedDate::LocalTicks(*then, clock);
  return static_cast<double>(ticks) / kTicksPerSecond;
}

void GameManager::CountOfflineEarnings() {
  if (fieldData->rows.empty()) {
    return;
  }
  const bool clockRight = app().clock().InRange();
  if (!clockRight && !clockWarned_) {
    engine::Log::Error(
        "game: the device's clock reads a moment before 1677 or after 2262; no offline earnings "
        "are paid until it is set right");
    clockWarned_ = true;
  }
  const double away = clockRight ? getLastPlayTime() : 0.0;
  // An offer that an earlier run made and the player never took (the game was killed or quit
  // with the dialog open) comes again, with whatever the new time away earned.
  const std::optional<pending_rewards::Crystals> offered =
      pending_rewards::OfflineEarnings(app().store());
  const bool earned = away > kOfflineEarningsThreshold;
  // Once the game runs, a stored offer is the one on screen: it alone is no reason to offer it
  // again (the dialog would replay its opening over itself); a new time away adds to it.
  const bool offerFromEarlierRun = offered && !recordingPlayTime_;
  if (!earned && !offerFromEarlierRun) {
    return;
  }
  if (earned) {
    resourceManager->CountOfflineEarnings(away);
  } else {
    resourceManager->ForgetOfflineTime();
    resourceManager->SetResourceEarningsValue(ElementType::Inanimate, 0.0);
    resourceManager->SetResourceEarningsValue(ElementType::Life, 0.0);
  }
  if (offered) {
    const auto add = [rm = resourceManager](ElementType type, double amount) {
      rm->SetResourceEarningsValue(type, rm->GetResourceEarningsValue(type) + amount);
    };
    add(ElementType::Inanimate, offered->inanimate);
    add(ElementType::Life, offered->life);
  }
  eventManager->TriggerEvent(GameEvent::GIVE_OFFLINE_EARNINGS);
}

// ---- World mapping ----

engine::Vector3 GameManager::CellWorldPosition(engine::Vector3Int fieldPosition) const {
  assert(fieldGrid && "the scene sets the field grid");
  // Field position (3, 2) becomes grid cell (3, -2) before the lookup.
  return fieldGrid->GetCellCenterWorld(InverseY(fieldPosition));
}

engine::Vector3Int GameManager::FieldPositionAt(engine::Vector3 world) const {
  assert(fieldGrid && "the scene sets the field grid");
  engine::Vector3Int cell = fieldGrid->WorldToCell(world);
  // Drops whatever layer the point's depth gave, so the result has z 0.
  cell.z = 0;
  return InverseY(cell);
}

// ---- Spawning ----

bool GameManager::TakeCrossPromoRequest() {
  if (widgetSorter == nullptr || !widgetSorter->NeedPromo()) {
    return false;
  }
  // Cleared as it is taken, so one request yields one promotion chest.
  widgetSorter->SetNeedPromo(false);
  return true;
}

int32_t GameManager::GetElementIndexForBonusChest(const Element& element) {
  const int32_t m = elementDataManager->GetMaxUnlocked(element.Type());
  MyDebug::Log(std::string("GetElementIndexForBonusChest: elementType: ") +
               FamilyName(element.Type()) + "  maxUnlocked: " + std::to_string(m));
  if (m <= 4) {
    return m - 1;
  }
  if (m <= 8) {
    return m - 3;
  }
  return m - app().random().Range(3, 5);
}

bool GameManager::NewElement(std::optional<ElementId> elementId, BoxType box) {
  Cell* cell = fieldData->GetRandomFreeCell();
  if (cell == nullptr) {
    eventManager->TriggerEvent(GameEvent::NO_MORE_SPACE);
    return false;
  }
  assert(elementsPool && "the scene sets the element pool");
  engine::GameObject& object = elementsPool->GetObject();
  Element* element = object.GetComponent<Element>();
  assert(element && "the element pool holds elements");
  object.transform().localScale = engine::Vector3::One();
  object.transform().SetPosition(CellWorldPosition(cell->position));
  lastCreatedElement = element;
  element->SetBox(box);

  if (elementId) {
    element->id = *elementId;
    element->UpdateSprite();
  } else {
    element->SetType(cell->type == CellType::Grass ? ElementType::Life : ElementType::Inanimate);
    element->id.index = 0;
    element->UpdateSprite();
    if (box == BoxType::CHEST) {
      gameManager->SetChestCounter(stored_range::PlusOne(gameManager->ChestCounter()));
    }
    const int32_t m = elementDataManager->GetMaxUnlocked(element->Type());
    const float p = BonusChestProbability(m);
    if (TakeCrossPromoRequest()) {
      element->SetIndex(std::max(0, GetElementIndexForBonusChest(*element)));
      element->SetBox(BoxType::CROSS_PROMO_CHEST);
    } else if ((box == BoxType::BONUS_CHEST ||
                (box == BoxType::CHEST && app().random().Value() < p)) &&
               gameManager->ChestCounter() >= kChestsPerBonusChest) {
      element->SetIndex(std::max(0, GetElementIndexForBonusChest(*element)));
      element->SetBox(BoxType::BONUS_CHEST);
      MyDebug::Log("*** Give Bunus Chest: index: " + std::to_string(element->Index()) +
                   "   chestCounter: " + std::to_string(gameManager->ChestCounter()));
      gameManager->SetChestCounter(0);
    } else {
      element->SetIndex(std::max(0, m - 9));
    }
  }

  cell->element = element;
  element->startCell = cell;
  eventManager->TriggerEvent(GameEvent::ELEMENT_CREATED);
  element->Fall();
  saveLoad->SaveElements();
  return true;
}

// ---- Pay cell ----

void GameManager::CreatePayCell(Cell* cell) {
  if (cell == nullptr) {
    return;
  }
  if (!payCellElement) {
    engine::Log::Error("game: no pay cell template in the scene");
    return;
  }
  engine::GameObject& copy = container->Instantiate(payCellElement);
  copy.transform().localScale = engine::Vector3::One();
  copy.transform().SetPosition(CellWorldPosition(cell->position));
  if (auto* payCell = copy.GetComponent<PayCell>()) {
    payCell->cell = cell;
  }
  buyCell = cell;
  copy.SetActive(true);
  payCellInstance = &copy;
}

void GameManager::BuyCellAndCreateNewPayCell(bool /*free*/) {
  if (buyCell == nullptr) {
    return;  // no pay cell on the field: nothing to buy
  }
  buyCell->type = CellType::Invisible;
  fieldDrawer->Draw();
  // The dialog offers the purchase only while it is affordable, so the result is not needed.
  crystalShop->BuyCell(buyCell->position);
  if (payCellInstance != nullptr) {
    scene().Destroy(*payCellInstance);
    payCellInstance = nullptr;
  }
  fieldData->NewCell(true);
  eventManager->TriggerEvent(GameEvent::SAVE_FIELD);
}

void GameManager::GoToMainMenu() {
  saveLoad->Save();
  app().scenes().LoadScene(0);
}

// ---- Full field ----

bool GameManager::NextCellAffordable() const {
  return resourceManager->CanAfford(crystalShop->GetNextCellPrice());
}

void GameManager::NoMoreSpace() {
  const int32_t cells = fieldData->GetNumberOfCells();
  if (cells > kSmallFieldCells || NextCellAffordable()) {
    eventManager->TriggerEvent(GameEvent::SHOW_BUY_TILE_MESSAGEBOX);
    return;
  }
  const bool defaultEdition = skinController->skin == SKINS::LUMENTA;
  if (defaultEdition) {
    eventManager->TriggerEvent(GameEvent::SHOW_BUY_TILE_MESSAGEBOX_ADMODE);
    return;
  }
  // The second edition offers no cell here; without a word the full chest would just do nothing.
  if (auto* message = container->Resolve<SimpleMessageBox>()) {
    message->NoMoreSpaceMessage();
  }
}

}  // namespace game
