/*
 * Carries progress between the live managers and the key-value store in both directions. A bus
 * event or a direct call starts a store, which reads a manager's present state, turns it into text
 * or an integer and writes it under its key. Load takes the same keys the other way, holds the
 * values to usable ranges and hands them to the managers. The stores of the field, the elements
 * and the unlocks share the loaded flag and do nothing until Load sets it. Elements can only be
 * placed on cells that exist, so the field has to be loaded before them.
 */
#include "game/persistence/SaveLoad.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManager.h"
#include "game/core/PackedDate.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/Experience.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/field/Pool.h"
#include "game/persistence/DoubleText.h"
#include "game/persistence/IntegerList.h"
#include "game/persistence/StoredJson.h"
#include "game/persistence/StoredRange.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/shops/CrystalShop.h"

namespace {

// Width and height of the field built when none is stored, so that field has 9 cells.
constexpr int32_t kEmptyFieldSize = 3;
// One element takes five pieces: x, y, family, index, box. SaveElements writes them and
// LoadElements reads them by position, so a change to the count or the order has to be made in
// both, and it makes stored texts unreadable.
constexpr int32_t kElementPieces = 5;
// A tick is 100 nanoseconds, so 25,000,000 ticks are 2.5 seconds.
constexpr double kTicksPerSecond = 1e7;
// A field grows one bought cell at a time at prices that rise 6.55-fold per cell, so no stored
// field comes near this; a text asking for more is damaged and would only exhaust memory.
constexpr int64_t kMostStoredCells = int64_t{1} << 16;

// The balances are stored under the names of the families.
const char* FamilyKey(ElementType type) {
  // Each type other than Life falls to "Inanimate". DeferIncomeCommits repeats both names as
  // literals; a key renamed only here would no longer have its commits deferred.
  return type == ElementType::Life ? "Life" : "Inanimate";
}

// The bound relies on Invisible having the highest value: a kind added after it would be stored
// but read back as Ground until the bound is moved.
CellType StoredCellType(int32_t value) {
  // A number that names no kind of cell reads as Ground, like a piece that is not a number.
  return value >= 0 && value <= static_cast<int32_t>(CellType::Invisible)
             ? static_cast<CellType>(value)
             : CellType::Ground;
}

bool IsElementType(int32_t value) {
  return value >= 0 && value < kElementTypeCount;
}

// CROSS_PROMO_CHEST has to stay the highest box value; LoadElements drops an element whose box
// lies beyond it.
bool IsBoxType(int32_t value) {
  return value >= 0 && value <= static_cast<int32_t>(BoxType::CROSS_PROMO_CHEST);
}

void LogUnreadable(const char* key, const char* outcome) {
  engine::Log::Error(std::string("save: unreadable \"") + key + "\", " + outcome);
}

}  // namespace

SaveLoad::SaveLoad(GameManager* gameManager, FieldData* fieldData, FieldDrawer* fieldDrawer,
                   ResourceManager* resourceManager, ElementDataManager* elementDataManager,
                   EventManager& eventManager, CrystalShop* crystalShop,
                   ExperienceManager* experienceManager, CoinsManager* coinsManager,
                   BoostManager* boostManager, VibrationManager* vibrationManager,
                   AudioManager* audioManager, engine::App& app)
    : gameManager(gameManager),
      fieldData(fieldData),
      fieldDrawer(fieldDrawer),
      resourceManager(resourceManager),
      elementDataManager(elementDataManager),
      eventManager(&eventManager),
      crystalShop(crystalShop),
      experienceManager(experienceManager),
      coinsManager(coinsManager),
      boostManager(boostManager),
      vibrationManager(vibrationManager),
      audioManager(audioManager),
      app(&app) {
  EventManager& bus = eventManager;
  // SaveResource and SaveChestCounter have no event here, so whoever changes a balance or the
  // chest counter has to call them. MERGE goes through OnMerge because it needs two stores. The
  // array's size in the class has to grow with this list.
  listeners = {
      ScopedListener(bus, GameEvent::MERGE, this, &SaveLoad::OnMerge),
      ScopedListener(bus, GameEvent::NEW_CELL_CREATED, this, &SaveLoad::SaveField),
      ScopedListener(bus, GameEvent::SAVE_FIELD, this, &SaveLoad::SaveField),
      ScopedListener(bus, GameEvent::ELEMENT_PURCHASED, this, &SaveLoad::SaveElementsPurchases),
      ScopedListener(bus, GameEvent::EXPERIENCE_ADDED, this, &SaveLoad::SaveExperience),
      ScopedListener(bus, GameEvent::COINS_VALUE_CHANGED, this, &SaveLoad::SaveCoins),
      ScopedListener(bus, GameEvent::MULTIPLIER_CHANGED, this, &SaveLoad::SaveMultiplier),
      ScopedListener(bus, GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED, this,
                     &SaveLoad::IncrementCrystalShopBonusChestPurchases),
      ScopedListener(bus, GameEvent::CRYSTAL_SHOP_MULTIPLIER_BOOST_PURCHASED, this,
                     &SaveLoad::IncrementCrystalShopMultiplierBoostPurchases),
      ScopedListener(bus, GameEvent::OPTIONS_VIBRATION_TOGGLE, this,
                     &SaveLoad::SaveOptionVibration),
      ScopedListener(bus, GameEvent::OPTIONS_AUDIO_TOGGLE, this, &SaveLoad::SaveOptionAudio),
  };
}

// Destroying the listeners ends their subscriptions, so no event can call into a destroyed
// SaveLoad.
SaveLoad::~SaveLoad() = default;

std::unique_ptr<SaveLoad> SaveLoad::Make(engine::Container& c) {
  assert(c.scene() && "SaveLoad belongs to a scene");
  // Resolved one by one in constructor order, so the managers are made (and have set their
  // defaults) in a fixed order before SaveLoad listens.
  GameManager* gameManager = c.Resolve<GameManager>();
  FieldData* fieldData = c.Resolve<FieldData>();
  FieldDrawer* fieldDrawer = c.Resolve<FieldDrawer>();
  ResourceManager* resourceManager = c.Resolve<ResourceManager>();
  ElementDataManager* elementDataManager = c.Resolve<ElementDataManager>();
  // The bus is taken by reference because it has to exist; the collaborators resolved as pointers
  // may be null, and each store or load checks the ones it needs.
  EventManager& eventManager = c.Get<EventManager>();
  CrystalShop* crystalShop = c.Resolve<CrystalShop>();
  ExperienceManager* experienceManager = c.Resolve<ExperienceManager>();
  CoinsManager* coinsManager = c.Resolve<CoinsManager>();
  BoostManager* boostManager = c.Resolve<BoostManager>();
  VibrationManager* vibrationManager = c.Resolve<VibrationManager>();
  AudioManager* audioManager = c.Resolve<AudioManager>();
  return std::make_unique<SaveLoad>(gameManager, fieldData, fieldDrawer, resourceManager,
                                    elementDataManager, eventManager, crystalShop,
                                    experienceManager, coinsManager, boostManager, vibrationManager,
                                    audioManager, c.scene()->app());
}

int32_t SaveLoad::StoredRank(ElementType type, int32_t rank, int32_t lowest) const {
  // Without a catalogue no ladder is known and the rank is only kept off the bottom.
  const int32_t ranks = elementDataManager != nullptr ? elementDataManager->GetElementsCount(type)
                                                      : std::numeric_limits<int32_t>::max();
  // A family with no elements is treated like a missing catalogue: with a ladder of length 0 no
  // rank could fit, so the upper bound is lifted and only lowest still holds.
  return stored_range::Rank(rank, ranks > 0 ? ranks : std::numeric_limits<int32_t>::max(), lowest);
}

engine::KeyValueStore& SaveLoad::store() const {
  return app->store();
}

// The time comes from the app's clock, the one GetTimeSinceLastSave also reads, so stored and
// current moments are comparable.
int64_t SaveLoad::Now() const {
  return PackedDate::Pack(app->clock().Now());
}

// ---- Storing ----

void SaveLoad::OnMerge() {
  // Both texts are written because a merge can change the highest index of a family as well as the
  // elements on the field. The cells' own texts are not rewritten here.
  SaveMaxUnlocked();
  SaveElements();
}

void SaveLoad::SaveField() {
  if (fieldData == nullptr || !loaded) {
    return;
  }
  std::string rowsText;
  std::string typesText;
  rowsText.reserve(fieldData->rows.size() * 4);
  for (const FieldData::Row& row : fieldData->rows) {
    // The row borders exist only in rowsText, while typesText is one flat list. Rows of 2 and 3
    // cells give "2,3," and five types; LoadField uses the counts to deal the types out again.
    IntegerList::Append(rowsText, static_cast<int64_t>(row.size()));
    // Two characters per cell cover a one-digit type and its comma; longer numbers only make the
    // string grow.
    typesText.reserve(typesText.size() + row.size() * 2);
    for (const auto& cell : row) {
      IntegerList::Append(typesText, static_cast<int64_t>(cell->type));
    }
  }
  // The two texts describe one field and have to be written together: new counts beside old types
  // would shift types onto other cells.
  store().SetString(FIELD_SAVE_KEY, std::move(rowsText));
  store().SetString(FIELD_TYPES_SAVE_KEY, std::move(typesText));
  UpdateSaveTime();
}

void SaveLoad::SaveElements() {
  if (fieldData == nullptr || !loaded) {
    return;
  }
  const std::vector<Cell*> busy = fieldData->GetBusyCells();
  std::string text;
  // Five one-digit values with their commas take 10 characters, so 12 per element leaves a little
  // room for longer numbers.
  text.reserve(busy.size() * 12);
  for (const Cell* cell : busy) {
    const Element* element = cell->element;
    if (element == nullptr) {
      continue;
    }
    // These five calls set the order LoadElements expects. An element of family 0 with index 4 and
    // box 0 on the cell x 2, y 1 is stored as "2,1,0,4,0,".
    IntegerList::Append(text, cell->position.x);
    IntegerList::Append(text, cell->position.y);
    IntegerList::Append(text, static_cast<int64_t>(element->id.type));
    IntegerList::Append(text, element->id.index);
    IntegerList::Append(text, static_cast<int64_t>(element->box));
  }
  store().SetString(ELEMENTS_SAVE_KEY, std::move(text));
  UpdateSaveTime();
}

void SaveLoad::SaveMaxUnlocked() {
  // A catalogue without ladders (a scene that has none) knows no unlocks, and storing its empty
  // list would wipe the stored ones.
  if (elementDataManager == nullptr || elementDataManager->data.empty() || !loaded) {
    return;
  }
  maxUnlocked.clear();
  // The list carries no family names. LoadMaxUnlocked pairs entries with families by position, so
  // reordering the catalogue would give stored unlocks to the wrong family.
  for (const ElementData& family : elementDataManager->data) {
    maxUnlocked.push_back(family.maxUnlocked);
  }
  store().SetString(MAX_UNLOCKED_SAVE_KEY, StoredJson::IntArray(maxUnlocked));
  UpdateSaveTime();
}

void SaveLoad::SaveResource(ElementType type) {
  if (resourceManager == nullptr) {
    return;
  }
  const auto balance = stored_range::WritableBalance(resourceManager->GetResourceValue(type));
  if (!balance) {
    return;  // NaN: the stored balance is kept rather than replaced by an unreadable one
  }
  // Balances are stored at the end of every frame that pays: no text is made anew for them.
  DoubleText::FormatTo(balanceText_, *balance);
  // The text is passed without std::move, unlike the field texts, so balanceText_ keeps its
  // storage for the next payout.
  store().AssignString(FamilyKey(type), balanceText_);
  UpdateSaveTime();
}

void SaveLoad::UpdateSaveTime() {
  lastSaveTime = Now();
  // PackedDate::ToText's text, written on the stack.
  char text[24];
  // The longest 64-bit value takes 20 characters with its sign, so 24 are enough. to_chars writes
  // no terminating zero, which is why the length is taken from end.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, lastSaveTime);
  store().AssignString(
      LAST_SAVE_TIME,
      std::string_view(text, ec == std::errc() ? static_cast<size_t>(end - text) : 0));
}

void SaveLoad::SaveElementsPurchases() {
  if (crystalShop == nullptr) {
    return;
  }
  // The registry is fitted before it is tested, so that an empty one means there is no catalogue
  // and not merely that nobody has sized it yet.
  crystalShop->FitRegistryToCatalogue();
  if (crystalShop->elementsPurchaseRegistry.empty()) {
    return;  // as for the unlocks: no catalogue, nothing to store over the stored counts
  }
  store().SetString(ELEMENTS_PURCHASES,
                    StoredJson::IntArrays(crystalShop->elementsPurchaseRegistry));
}

void SaveLoad::SaveExperience() {
  if (experienceManager == nullptr) {
    return;
  }
  // Level and experience go under one key as a pair, so the store cannot hold the level of one
  // moment with the experience of another.
  const Experience pair(experienceManager->Level(), experienceManager->Experience());
  store().SetString(EXPERIENCE, StoredJson::ExperienceObject(pair));
}

void SaveLoad::SaveCoins() {
  if (coinsManager == nullptr) {
    return;
  }
  const auto coins = stored_range::WritableBalance(coinsManager->Coins());
  // With no writable value, as for NaN, the stored coins stay as they are.
  if (!coins) {
    return;
  }
  store().SetString(COINS, DoubleText::Format(*coins));
}

void SaveLoad::SaveMultiplier() {
  if (boostManager == nullptr) {
    return;
  }
  store().SetInt(MULTIPLIER, boostManager->ConstantMultiplier());
}

namespace {

// SaveLoad keeps no copy of these counts; the store is where they live, so each purchase reads,
// adds and writes. A missing key reads as 0 and becomes 1, and a stored 4 becomes 5.
void Increment(engine::KeyValueStore& store, const char* key) {
  store.SetInt(key, stored_range::PlusOne(stored_range::Count(store.GetInt(key, 0))));
}

}  // namespace

// The key says coin shop although the method says crystal shop. Renaming the key to match would
// lose the counts already stored under it.
void SaveLoad::IncrementCrystalShopBonusChestPurchases() {
  Increment(store(), COIN_SHOP_BONUS_CHEST_PURCHASES);
}

void SaveLoad::IncrementCrystalShopMultiplierBoostPurchases() {
  Increment(store(), COIN_SHOP_MULTIPLIER_BOOST_PURCHASES);
}

// Passes the stored number through the same Count as Increment does, so the count shown to the
// shop is the one the next purchase adds to.
int32_t SaveLoad::GetCrystalShopBonusChestPurchases() const {
  return stored_range::Count(store().GetInt(COIN_SHOP_BONUS_CHEST_PURCHASES, 0));
}

int32_t SaveLoad::GetCrystalShopMultiplierBoostPurchases() const {
  return stored_range::Count(store().GetInt(COIN_SHOP_MULTIPLIER_BOOST_PURCHASES, 0));
}

void SaveLoad::SaveOptionVibration() {
  if (vibrationManager == nullptr) {
    return;
  }
  store().SetInt(OPTION_VIBRATION, vibrationManager->enabled ? 1 : 0);
}

void SaveLoad::SaveOptionAudio() {
  if (audioManager == nullptr) {
    return;
  }
  store().SetInt(OPTION_AUDIO, audioManager->enabled ? 1 : 0);
}

void SaveLoad::SaveChestCounter() {
  if (gameManager == nullptr) {
    return;
  }
  store().SetInt(CHEST_COUNTER, gameManager->ChestCounter());
}

// Each of the three stores checks for itself whether it may write, so this can be called in a
// scene without a field or before loading.
void SaveLoad::Save() {
  SaveField();
  SaveElements();
  SaveMaxUnlocked();
}

// ---- Loading ----

void SaveLoad::Load() {
  // From here on the guarded stores write whatever the scene holds. A step added below must not
  // lead to SaveElements before LoadElements is done, or an empty or partial list would replace
  // the stored one.
  loaded = true;
  LoadLastSaveTime();
  LoadField();
  LoadResources();
  LoadExperience();
  // Has to come after LoadField: a group whose cell does not exist is skipped, so with no cells
  // built the elements would be lost from the scene.
  LoadElements();
  LoadMaxUnlocked();
  LoadElementsPurchases();
  LoadCoins();
  LoadMultiplier();
  LoadOptionAudio();
  LoadOptionVibration();
  LoadChestCounter();
  // Raised after the last step, so a listener finds every piece already loaded.
  eventManager->TriggerEvent(GameEvent::LOADNIG_COMPLETED);
}

void SaveLoad::LoadLastSaveTime() {
  const std::string text = store().GetString(LAST_SAVE_TIME, "0");
  std::optional<int64_t> packed =
      text.empty() ? std::optional<int64_t>(0) : PackedDate::Parse(text);
  // 0 is exempt because it means that no time is stored, which is not an error and is not logged.
  if (packed && *packed != 0 && !PackedDate::TryUnpack(*packed, app->clock())) {
    packed.reset();  // a number, but no moment the clock can hold
  }
  if (!packed) {
    LogUnreadable(LAST_SAVE_TIME, "counted as now");
    packed = 0;
  }
  // Taking 0 as now makes the time since the last save come out near zero, instead of a span
  // counted from some far-off date.
  lastSaveTime = *packed == 0 ? Now() : *packed;
}

void SaveLoad::LoadField() {
  if (fieldData == nullptr) {
    return;
  }
  // The pieces are views into this string, so it has to stay alive and unchanged while they are
  // read; the same goes for typesText below.
  const std::string rowsText = store().GetString(FIELD_SAVE_KEY, "");
  const std::vector<std::string_view> rowPieces = IntegerList::Split(rowsText);
  // Every piece but the one after the last comma is a row; a text without a comma holds none,
  // and a field without rows could never grow, so it counts as no field stored.
  if (!rowsText.empty() && rowPieces.size() < 2) {
    LogUnreadable(FIELD_SAVE_KEY, "a new field is built");
  }
  if (rowPieces.size() < 2) {
    store().SetInt(TUTORIAL_COMPLETE, 0);
    fieldData->BuildEmpty(kEmptyFieldSize, kEmptyFieldSize);
    return;
  }
  const std::string typesText = store().GetString(FIELD_TYPES_SAVE_KEY, "");
  const std::vector<std::string_view> typePieces = IntegerList::Split(typesText);

  // AddRow appends, so rows already present have to go first or the stored field would be added
  // below them.
  fieldData->rows.clear();
  // t runs on across the rows and is not reset. With rows "2,3," the first row takes types 0 and
  // 1, and the second starts at type 2.
  size_t t = 0;
  int64_t cells = 0;
  bool cut = false;
  // The last piece is left out, as it is the empty one after the final comma: "3,4," splits into
  // "3", "4" and "", giving one row of 3 cells and one of 4.
  for (size_t j = 0; j + 1 < rowPieces.size(); ++j) {
    fieldData->AddRow();
    int64_t n = IntegerList::ParsePiece(rowPieces[j]);
    // The limit is 65,536 cells for the whole field. With 65,530 already built, a row asking for
    // 10 gets 6, and later rows stay empty. The sum is made in 64 bits, so a huge stored count
    // cannot overflow it.
    if (cells + n > kMostStoredCells) {
      n = kMostStoredCells - cells;
      cut = true;
    }
    FieldData::Row& row = fieldData->rows.back();
    // A negative count would become an enormous size_t in reserve. It is held at 0, and the row
    // stays in place, empty, so the rows after it keep their y.
    row.reserve(static_cast<size_t>(std::max<int64_t>(n, 0)));
    for (int64_t k = 0; k < n; ++k) {
      auto cell = std::make_unique<Cell>(static_cast<int32_t>(k), static_cast<int32_t>(j));
      // Once the types run out, the remaining cells keep the type their constructor gave them.
      if (t < typePieces.size()) {
        cell->type = StoredCellType(IntegerList::ParsePiece(typePieces[t]));
        ++t;
      }
      // The pointer is taken before the move, which leaves cell null. It stays valid when the row
      // grows, because the row holds unique_ptrs and the Cell itself does not move.
      Cell* placed = cell.get();
      row.push_back(std::move(cell));
      // The pay-cell object is made only after the type is known and the cell belongs to its row.
      if (placed->type == CellType::PayCell && gameManager != nullptr) {
        gameManager->CreatePayCell(placed);
      }
    }
    cells += std::max<int64_t>(n, 0);
  }
  if (cut) {
    LogUnreadable(FIELD_SAVE_KEY, "the cells beyond the largest field are left out");
  }
  store().SetInt(TUTORIAL_COMPLETE, 1);
}

void SaveLoad::LoadResources() {
  if (resourceManager == nullptr) {
    return;
  }
  for (const auto& record : resourceManager->resources) {
    LoadResource(record->type);
  }
}

void SaveLoad::LoadResource(ElementType type) {
  if (resourceManager == nullptr) {
    return;
  }
  const std::string text = store().GetString(FamilyKey(type), "0");
  // An empty text holds no balance, as a missing key does.
  const std::optional<double> value = stored_range::Balance(text.empty() ? "0" : text);
  if (!value) {
    // Left alone, so the stored text survives until the balance really changes.
    LogUnreadable(FamilyKey(type), "the balance is not loaded");
    return;
  }
  resourceManager->SetResourceValue(type, *value);
}

void SaveLoad::LoadExperience() {
  if (experienceManager == nullptr) {
    return;
  }
  const Experience start(1, 0.0f);
  // This local hides the member flag of the same name, which stays as Load set it.
  Experience loaded = start;
  const std::string text = store().GetString(EXPERIENCE, "");
  if (!text.empty()) {
    // The pair is taken whole or not at all: a text that cannot be read gives level 1 and 0
    // experience together.
    loaded = StoredJson::ParseExperience(text, start).value_or(start);
  }
  experienceManager->SetExperience(loaded.level, loaded.experience);
}

void SaveLoad::LoadElements() {
  if (fieldData == nullptr || gameManager == nullptr || gameManager->elementsPool == nullptr) {
    return;
  }
  const std::string text = store().GetString(ELEMENTS_SAVE_KEY, "");
  const std::vector<std::string_view> pieces = IntegerList::Split(text);
  // The empty piece after the last comma carries no value: "1,1,0,2," holds four pieces, no
  // element. A text cut before its last comma still ends in a value.
  const size_t values = pieces.back().empty() ? pieces.size() - 1 : pieces.size();
  if (values < static_cast<size_t>(kElementPieces)) {
    return;
  }
  // Integer division drops an incomplete last group: 12 values give 2 elements, and the 2 values
  // left over are ignored.
  const size_t groups = values / kElementPieces;
  for (size_t i = 0; i < groups; ++i) {
    const std::string_view* group = &pieces[i * kElementPieces];
    const int32_t x = IntegerList::ParsePiece(group[0]);
    const int32_t y = IntegerList::ParsePiece(group[1]);
    const int32_t family = IntegerList::ParsePiece(group[2]);
    int32_t index = IntegerList::ParsePiece(group[3]);
    const int32_t box = IntegerList::ParsePiece(group[4]);
    // Tested before GetCell, since the coordinates come straight from the stored text and may lie
    // outside the field, for instance after the field was cut.
    if (!fieldData->CellExists(x, y)) {
      continue;
    }
    Cell* cell = fieldData->GetCell(x, y);
    // A family or box that does not exist, or a second element for one cell, cannot be placed.
    if (!IsElementType(family) || !IsBoxType(box) || cell->element != nullptr) {
      continue;
    }
    // -1 is a rank old stores hold for a box that was never opened; below it nothing is.
    index = StoredRank(static_cast<ElementType>(family), index, -1);
    // An object is taken from the pool only when the group has passed every check, so a skipped
    // group uses up none.
    engine::GameObject& object = gameManager->elementsPool->GetObject();
    Element* element = object.GetComponent<Element>();
    assert(element && "the element pool holds elements");
    object.transform().SetPosition(gameManager->CellWorldPosition(cell->position));
    // The id first without a look, then the box, which updates the look once for both.
    element->id = ElementId{static_cast<ElementType>(family), index};
    element->SetBox(static_cast<BoxType>(box));
    element->spawnedOnStart = true;
    element->startCell = cell;
    // This link also drives the duplicate test above: when two groups name one cell, the first is
    // placed and the second is skipped.
    cell->element = element;
    // For a real rank, only an element without a box can be dragged. This reads element->box, so
    // it has to follow SetBox. At rank -1 the drag flag is left as it is.
    if (index >= 0) {
      element->dragEnabled = element->box == BoxType::NONE;
    }
  }
}

void SaveLoad::LoadMaxUnlocked() {
  if (elementDataManager == nullptr) {
    return;
  }
  const std::string text = store().GetString(MAX_UNLOCKED_SAVE_KEY, "");
  // stored stays empty both for a missing text and for an unreadable one, but only the unreadable
  // one is logged.
  std::optional<std::vector<int32_t>> stored;
  if (!text.empty()) {
    stored = StoredJson::ParseIntArray(text);
    if (!stored) {
      LogUnreadable(MAX_UNLOCKED_SAVE_KEY, "nothing counts as unlocked");
    }
  }
  std::vector<ElementData>& families = elementDataManager->data;
  if (!stored) {
    maxUnlocked.clear();
    for (ElementData& family : families) {
      // -1 lies below the first index, 0, and so means that nothing in the family is unlocked. The
      // store is not written here, so an unreadable text remains until the next SaveMaxUnlocked.
      family.maxUnlocked = -1;
    }
    return;
  }
  maxUnlocked = std::move(*stored);
  // The stored list and the catalogue may differ in length. With 2 stored entries and 3 families
  // only the first 2 are set, and the third keeps the value it has.
  const size_t common = std::min(families.size(), maxUnlocked.size());
  for (size_t i = 0; i < common; ++i) {
    maxUnlocked[i] = StoredRank(families[i].type, maxUnlocked[i], -1);
    // The held rank goes into both the list and the family, so the two agree after loading even
    // when the stored rank was out of range.
    families[i].maxUnlocked = maxUnlocked[i];
    engine::Log::Info("elementDataManager.data[i].maxUnlocked : " + std::to_string(maxUnlocked[i]));
  }
}

void SaveLoad::LoadElementsPurchases() {
  if (crystalShop == nullptr) {
    return;
  }
  // Done before the early returns, so the registry has a place for each element of the catalogue
  // even when no purchases are stored.
  crystalShop->FitRegistryToCatalogue();
  const std::string text = store().GetString(ELEMENTS_PURCHASES, "");
  if (text.empty()) {
    return;
  }
  // Counts that are negative or not whole numbers read as 0; the others are kept.
  const std::optional<std::vector<std::vector<int32_t>>> stored =
      StoredJson::ParseCountArrays(text);
  if (!stored) {
    LogUnreadable(ELEMENTS_PURCHASES, "no purchases are loaded");
    return;
  }
  std::vector<std::vector<int32_t>>& registry = crystalShop->elementsPurchaseRegistry;
  const size_t families = std::min(registry.size(), stored->size());
  for (size_t i = 0; i < families; ++i) {
    // The registry keeps its own size. A row of 5 elements with 3 stored counts takes those 3 and
    // leaves the other 2 alone; stored counts beyond the row are dropped.
    const size_t elements = std::min(registry[i].size(), (*stored)[i].size());
    std::transform((*stored)[i].begin(),
                   (*stored)[i].begin() + static_cast<std::ptrdiff_t>(elements),
                   registry[i].begin(), stored_range::Count);
  }
}

void SaveLoad::LoadCoins() {
  if (coinsManager == nullptr) {
    return;
  }
  const std::optional<double> coins = stored_range::Balance(store().GetString(COINS, ""));
  coinsManager->SetCoins(coins.value_or(0.0));
}

void SaveLoad::LoadMultiplier() {
  if (boostManager == nullptr) {
    return;
  }
  boostManager->SetConstantMultiplier(stored_range::Count(store().GetInt(MULTIPLIER, 0)));
}

void SaveLoad::LoadOptionAudio() {
  if (audioManager == nullptr) {
    return;
  }
  // Set directly on the flag and not through the toggle event, so loading the option does not
  // store it again. The vibration option below works the same way.
  audioManager->enabled = store().GetInt(OPTION_AUDIO, 1) == 1;
}

void SaveLoad::LoadOptionVibration() {
  if (vibrationManager == nullptr) {
    return;
  }
  vibrationManager->enabled = store().GetInt(OPTION_VIBRATION, 0) == 1;
}

void SaveLoad::LoadChestCounter() {
  if (gameManager == nullptr) {
    return;
  }
  gameManager->SetChestCounter(stored_range::Count(store().GetInt(CHEST_COUNTER, 0)));
}

double SaveLoad::GetTimeSinceLastSave() {
  // Replaces lastSaveTime with the stored time. When none can be read it becomes now, and the
  // answer is close to 0.
  LoadLastSaveTime();
  const engine::Clock& clock = app->clock();
  const engine::Clock::TimePoint now = clock.Now();
  // Unpack can rely on the value, since LoadLastSaveTime lets through only a moment TryUnpack
  // accepts or one packed from the clock just now.
  const engine::Clock::TimePoint then = PackedDate::Unpack(lastSaveTime, clock);
  // Subtracted as whole numbers and divided only afterwards, so no precision is lost on large tick
  // counts. One hour is 36,000,000,000 ticks and gives 3600.0.
  const int64_t ticks = PackedDate::LocalTicks(now, clock) - PackedDate::LocalTicks(then, clock);
  return static_cast<double>(ticks) / kTicksPerSecond;
}
