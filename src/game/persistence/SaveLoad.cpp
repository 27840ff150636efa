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
#include "game/core/GameSceneKinds.h"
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

namespace game {

namespace {

constexpr int32_t kEmptyFieldSize = 3;
constexpr int32_t kElementPieces = 5;
constexpr double kTicksPerSecond = 1e7;
// The stored text shown in a log line: enough to know it again; a field of megabytes is not
// written out whole.
constexpr size_t kShownBytes = 40;
constexpr const char* kNumberForText = "a number where text belongs";
constexpr const char* kTextForNumber = "text where a number belongs";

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

std::string Shown(const engine::StoreValue& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) {
    return std::to_string(*number);
  }
  const std::string& text = std::get<std::string>(value);
  if (text.size() <= kShownBytes) {
    return "\"" + text + "\"";
  }
  return "\"" + text.substr(0, kShownBytes) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

SaveLoad::SaveLoad(GameManager* gameManager, FieldData* fieldData, FieldDrawer* fieldDrawer,
                   ResourceManager& resourceManager, ElementDataManager& elementDataManager,
                   EventManager& eventManager, CrystalShop* crystalShop,
                   ExperienceManager* experienceManager, CoinsManager* coinsManager,
                   BoostManager* boostManager, VibrationManager* vibrationManager,
                   AudioManager& audioManager, engine::App& app)
    : gameManager(gameManager),
      fieldData(fieldData),
      fieldDrawer(fieldDrawer),
      resourceManager(resourceManager),
      elementDataManager(elementDataManager),
      eventManager(eventManager),
      crystalShop(crystalShop),
      experienceManager(experienceManager),
      coinsManager(coinsManager),
      boostManager(boostManager),
      vibrationManager(vibrationManager),
      audioManager(audioManager),
      app(app),
      gameScene_(gameManager != nullptr) {
  assert((gameScene_ == (fieldData != nullptr) && gameScene_ == (fieldDrawer != nullptr) &&
          gameScene_ == (crystalShop != nullptr) && gameScene_ == (experienceManager != nullptr) &&
          gameScene_ == (coinsManager != nullptr) && gameScene_ == (boostManager != nullptr) &&
          gameScene_ == (vibrationManager != nullptr)) &&
         "the game's managers come all together (the game scene) or not at all (the main menu)");
  EventManager& bus = eventManager;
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
  // The game's managers are required in the game scene and not asked for in the main menu, which
  // binds none of them (GameSceneKind). Obtained one by one in constructor order, so the managers
  // are made (and have set their defaults) in a fixed order before SaveLoad listens.
  GameManager* gameManager = GameSceneKind<GameManager>(c);
  FieldData* fieldData = GameSceneKind<FieldData>(c);
  FieldDrawer* fieldDrawer = GameSceneKind<FieldDrawer>(c);
  ResourceManager& resourceManager = c.Get<ResourceManager>();
  ElementDataManager& elementDataManager = c.Get<ElementDataManager>();
  EventManager& eventManager = c.Get<EventManager>();
  CrystalShop* crystalShop = GameSceneKind<CrystalShop>(c);
  ExperienceManager* experienceManager = GameSceneKind<ExperienceManager>(c);
  CoinsManager* coinsManager = GameSceneKind<CoinsManager>(c);
  BoostManager* boostManager = GameSceneKind<BoostManager>(c);
  VibrationManager* vibrationManager = GameSceneKind<VibrationManager>(c);
  AudioManager& audioManager = c.Get<AudioManager>();
  return std::make_unique<SaveLoad>(gameManager, fieldData, fieldDrawer, resourceManager,
                                    elementDataManager, eventManager, crystalShop,
                                    experienceManager, coinsManager, boostManager, vibrationManager,
                                    audioManager, c.scene()->app());
}

int32_t SaveLoad::StoredRank(ElementType type, int32_t rank, int32_t lowest) const {
  const int32_t ranks = elementDataManager.GetElementsCount(type);
  return stored_range::Rank(rank, ranks > 0 ? ranks : std::numeric_limits<int32_t>::max(), lowest);
}

engine::KeyValueStore& SaveLoad::store() const {
  return app.store();
}

int64_t SaveLoad::Now() const {
  return PackedDate::Pack(app.clock().Now());
}

// ---- Storing ----

void SaveLoad::OnMerge() {
  // Both texts are written because a merge can change the highest index of a family as well as the
  // elements on the field. The cells' own texts are not rewritten here.
  SaveMaxUnlocked();
  SaveElements();
}

void SaveLoad::SaveField() {
  if (!gameScene_ || !loaded) {
    return;
  }
  std::string rowsText;
  std::string typesText;
  rowsText.reserve(fieldData->rows.size() * 4);
  for (const FieldData::Row& row : fieldData->rows) {
    IntegerList::Append(rowsText, static_cast<int64_t>(row.size()));
    typesText.reserve(typesText.size() + row.size() * 2);
    for (const auto& cell : row) {
      IntegerList::Append(typesText, static_cast<int64_t>(cell->type));
    }
  }
  store().SetString(FIELD_SAVE_KEY, std::move(rowsText));
  store().SetString(FIELD_TYPES_SAVE_KEY, std::move(typesText));
  UpdateSaveTime();
}

void SaveLoad::SaveElements() {
  if (!gameScene_ || !loaded) {
    return;
  }
  const std::vector<Cell*> busy = fieldData->GetBusyCells();
  std::string text;
  text.reserve(busy.size() * 12);
  for (const Cell* cell : busy) {
    const Element* element = cell->element;
    if (element == nullptr) {
      continue;
    }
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
  if (elementDataManager.data.empty() || !loaded) {
    return;
  }
  maxUnlocked.clear();
  for (const ElementData& family : elementDataManager.data) {
    maxUnlocked.push_back(family.maxUnlocked);
  }
  store().SetString(MAX_UNLOCKED_SAVE_KEY, StoredJson::IntArray(maxUnlocked));
  UpdateSaveTime();
}

void SaveLoad::SaveResource(ElementType type) {
  const auto balance = stored_range::WritableBalance(resourceManager.GetResourceValue(type));
  if (!balance) {
    return;  // NaN: the stored balance is kept rather than replaced by an unreadable one
  }
  // Balances are stored at the end of every frame that pays: no text is made anew for them.
  DoubleText::FormatTo(balanceText_, *balance);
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
  if (!gameScene_) {
    return;
  }
  crystalShop->FitRegistryToCatalogue();
  if (crystalShop->elementsPurchaseRegistry.empty()) {
    return;  // as for the unlocks: no catalogue, nothing to store over the stored counts
  }
  store().SetString(ELEMENTS_PURCHASES,
                    StoredJson::IntArrays(crystalShop->elementsPurchaseRegistry));
}

void SaveLoad::SaveExperience() {
  if (!gameScene_) {
    return;
  }
  const Experience pair(experienceManager->Level(), experienceManager->Experience());
  store().SetString(EXPERIENCE, StoredJson::ExperienceObject(pair));
}

void SaveLoad::SaveCoins() {
  if (!gameScene_) {
    return;
  }
  const auto coins = stored_range::WritableBalance(coinsManager->Coins());
  if (!coins) {
    return;
  }
  store().SetString(COINS, DoubleText::Format(*coins));
}

void SaveLoad::SaveMultiplier() {
  if (!gameScene_) {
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
  if (!gameScene_) {
    return;
  }
  store().SetInt(OPTION_VIBRATION, vibrationManager->enabled ? 1 : 0);
}

void SaveLoad::SaveOptionAudio() {
  store().SetInt(OPTION_AUDIO, audioManager.enabled ? 1 : 0);
}

void SaveLoad::SaveChestCounter() {
  if (!gameScene_) {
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

void SaveLoad::KeepUnreadable(const char* key, std::string_view why, std::string_view outcome,
                              std::initializer_list<const char*> alongside) {
  engine::KeyValueStore& kv = store();
  const std::optional<engine::StoreValue> value = kv.Get(key);
  if (!value) {
    return;
  }
  std::string kept;
  std::string refused;
  auto keep = [&](const char* name) {
    std::optional<engine::StoreValue> held = kv.Get(name);
    if (!held) {
      return;
    }
    const std::string side = std::string(name) + UNREADABLE_SUFFIX;
    const std::optional<engine::StoreValue> earlier = kv.Get(side);
    std::string& list = earlier && *earlier != *held ? refused : kept;
    list += (list.empty() ? "\"" : ", \"") + side + "\"";
    if (earlier) {
      return;
    }
    if (auto* number = std::get_if<int32_t>(&*held)) {
      kv.SetInt(side, *number);
    } else {
      kv.SetString(side, std::move(std::get<std::string>(*held)));
    }
  };
  keep(key);
  for (const char* name : alongside) {
    keep(name);
  }
  std::string line = std::string("save: unreadable \"") + key + "\" " + Shown(*value) + " (" +
                     std::string(why) + ")";
  if (!kept.empty()) {
    line += ", kept as " + kept;
  }
  if (!refused.empty()) {
    line += (kept.empty() ? ", not kept: " : "; not kept: ") + refused + " holds an earlier value";
  }
  engine::Log::Error(line + "; " + std::string(outcome));
}

const std::string* SaveLoad::StoredText(const char* key, std::string_view outcome) {
  const std::string* text = store().FindString(key);
  if (text == nullptr && store().HasKey(key)) {
    KeepUnreadable(key, kNumberForText, outcome);
  }
  return text;
}

int32_t SaveLoad::StoredInt(const char* key, int32_t missing, int32_t lowest, int32_t highest) {
  const std::optional<engine::StoreValue> stored = store().Get(key);
  if (!stored) {
    return missing;
  }
  const auto* number = std::get_if<int32_t>(&*stored);
  if (number == nullptr) {
    KeepUnreadable(key, kTextForNumber, "read as " + std::to_string(missing));
    return missing;
  }
  const int32_t held = std::clamp(*number, lowest, highest);
  if (held != *number) {
    KeepUnreadable(key, "outside " + std::to_string(lowest) + ".." + std::to_string(highest),
                   "read as " + std::to_string(held));
  }
  return held;
}

void SaveLoad::Load() {
  loaded = true;
  LoadLastSaveTime();
  LoadField();
  LoadResources();
  LoadExperience();
  LoadElements();
  LoadMaxUnlocked();
  LoadElementsPurchases();
  LoadCoins();
  LoadMultiplier();
  LoadOptionAudio();
  LoadOptionVibration();
  LoadChestCounter();
  CheckPurchaseCounts();
  eventManager.TriggerEvent(GameEvent::LOADNIG_COMPLETED);
}

void SaveLoad::LoadLastSaveTime() {
  const std::string* text = StoredText(LAST_SAVE_TIME, "counted as now");
  int64_t packed = 0;
  if (text != nullptr && !text->empty()) {
    const std::optional<int64_t> parsed = PackedDate::Parse(*text);
    if (!parsed) {
      KeepUnreadable(LAST_SAVE_TIME, "not a packed date", "counted as now");
    } else if (*parsed != 0 && !PackedDate::TryUnpack(*parsed, app.clock())) {
      KeepUnreadable(LAST_SAVE_TIME, "no moment the clock can hold", "counted as now");
    } else {
      packed = *parsed;
    }
  }
  lastSaveTime = packed == 0 ? Now() : packed;
}

void SaveLoad::KeepStoredField(std::string_view why) {
  KeepUnreadable(FIELD_SAVE_KEY, why, "a new field is built",
                 {FIELD_TYPES_SAVE_KEY, ELEMENTS_SAVE_KEY});
}

void SaveLoad::LoadField() {
  if (!gameScene_) {
    return;
  }
  const std::string* storedRows = store().FindString(FIELD_SAVE_KEY);
  bool usable = storedRows != nullptr && !storedRows->empty();
  if (storedRows == nullptr && store().HasKey(FIELD_SAVE_KEY)) {
    KeepStoredField(kNumberForText);
  }
  // Every piece followed by a comma is a row. The shape is measured first, so a field beyond the
  // largest is refused before any of it is built; the count stops one past the most rows.
  int32_t rowCount = 0;
  if (usable) {
    IntegerList::Pieces rows(*storedRows);
    std::string_view piece;
    bool row = false;
    while (rows.Next(piece, row) && row && rowCount <= stored_range::kMostFieldRows) {
      ++rowCount;
      if (IntegerList::ParsePiece(piece) > stored_range::kLongestFieldRow) {
        KeepStoredField("a row longer than " + std::to_string(stored_range::kLongestFieldRow) +
                        " cells, more than the game grows");
        usable = false;
        break;
      }
    }
    if (usable && rowCount > stored_range::kMostFieldRows) {
      KeepStoredField("more than " + std::to_string(stored_range::kMostFieldRows) +
                      " rows, more than the game grows");
      usable = false;
    }
    // A text without a comma holds no row, and a field without rows could never grow.
    if (usable && rowCount == 0) {
      KeepStoredField("no row");
      usable = false;
    }
  }
  if (!usable) {
    store().SetInt(TUTORIAL_COMPLETE, 0);
    fieldData->BuildEmpty(kEmptyFieldSize, kEmptyFieldSize);
    // Stored with the lessons under way, so the store holds the field its elements stand on
    // from the first commit, whenever the game ends.
    SaveField();
    return;
  }
  // Copies: building puts pay-cell objects into the scene, and nothing says those never store.
  const std::string rowsText = *storedRows;
  // A short or missing types text leaves the remaining cells Ground.
  const std::string* storedTypes = StoredText(FIELD_TYPES_SAVE_KEY, "every cell is Ground");
  const std::string typesText = storedTypes != nullptr ? *storedTypes : std::string();
  IntegerList::Pieces types(typesText);

  fieldData->rows.clear();
  IntegerList::Pieces rows(rowsText);
  std::string_view piece;
  bool row = false;
  for (int32_t j = 0; rows.Next(piece, row) && row; ++j) {
    fieldData->AddRow();
    const int32_t n = std::max(IntegerList::ParsePiece(piece), 0);
    FieldData::Row& cells = fieldData->rows.back();
    cells.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
      auto cell = std::make_unique<Cell>(k, j);
      std::string_view type;
      bool more = false;
      if (types.Next(type, more)) {
        cell->type = StoredCellType(IntegerList::ParsePiece(type));
      }
      Cell* placed = cell.get();
      cells.push_back(std::move(cell));
      if (placed->type == CellType::PayCell) {
        gameManager->CreatePayCell(placed);
      }
    }
  }
  // A stored field is a player past the first lessons, unless the store says they are under way
  // (0, written with the new field and until the merge lesson ends): a player who left during
  // them meets them again. A store from before the key existed has a field and no key.
  store().SetInt(TUTORIAL_COMPLETE, StoredInt(TUTORIAL_COMPLETE, 1, 0, 1));
}

void SaveLoad::LoadResources() {
  for (const auto& record : resourceManager.resources) {
    LoadResource(record->type);
  }
}

void SaveLoad::LoadResource(ElementType type) {
  const char* key = FamilyKey(type);
  // Left alone when it does not read, so the stored text survives until the balance changes.
  const std::string* text = StoredText(key, "the balance is not loaded");
  if (text == nullptr && store().HasKey(key)) {
    return;
  }
  // An empty text holds no balance, as a missing key does.
  const std::string_view stored =
      text == nullptr || text->empty() ? std::string_view("0") : std::string_view(*text);
  std::optional<double> value = stored_range::Balance(stored);
  if (!value) {
    KeepUnreadable(key, "not a finite number", "the balance is not loaded");
    return;
  }
  if (*value < 0.0) {
    KeepUnreadable(key, "below 0", "read as 0");
    value = 0.0;
  }
  resourceManager.SetResourceValue(type, *value);
}

void SaveLoad::LoadExperience() {
  if (!gameScene_) {
    return;
  }
  const Experience start(1, 0.0f);
  Experience loaded = start;
  const std::string* text = StoredText(EXPERIENCE, "level 1 with 0 experience");
  if (text != nullptr && !text->empty()) {
    const std::optional<Experience> read = StoredJson::ParseExperience(*text, start);
    if (!read) {
      KeepUnreadable(EXPERIENCE, "not a level and experience", "level 1 with 0 experience");
    } else {
      loaded.level = std::clamp(read->level, 1, stored_range::kHighestLevel);
      // The game levels up as soon as the requirement is passed, so it never stores more; a
      // stored surplus would level up the whole table with the next merge.
      const float requirement = ExperienceManager::ExperienceToLevelUpFor(loaded.level);
      loaded.experience = read->experience >= 0.0f ? std::min(read->experience, requirement) : 0.0f;
      if (loaded.level != read->level || loaded.experience != read->experience) {
        KeepUnreadable(EXPERIENCE, "outside the level table",
                       "read as level " + std::to_string(loaded.level) + " with " +
                           DoubleText::Format(loaded.experience) + " experience");
      }
    }
  }
  experienceManager->SetExperience(loaded.level, loaded.experience);
}

void SaveLoad::LoadElements() {
  if (!gameScene_ || gameManager->elementsPool == nullptr) {
    return;
  }
  const std::string* stored = StoredText(ELEMENTS_SAVE_KEY, "no element is loaded");
  if (stored == nullptr) {
    return;
  }
  // A copy: elements taken from the pool come alive while it is read.
  const std::string text = *stored;
  // Five pieces a group. The empty piece after the last comma carries no value: "1,1,0,2," holds
  // four pieces, no element; a text cut before its last comma still ends in a value. The pieces
  // are read one group at a time: a text of millions of groups costs no memory.
  IntegerList::Pieces pieces(text);
  std::array<std::string_view, kElementPieces> group{};
  while (true) {
    size_t read = 0;
    bool comma = false;
    while (read < group.size() && pieces.Next(group[read], comma) &&
           (comma || !group[read].empty())) {
      ++read;
    }
    if (read < group.size()) {
      return;
    }
    const int32_t x = IntegerList::ParsePiece(group[0]);
    const int32_t y = IntegerList::ParsePiece(group[1]);
    const int32_t family = IntegerList::ParsePiece(group[2]);
    int32_t index = IntegerList::ParsePiece(group[3]);
    const int32_t box = IntegerList::ParsePiece(group[4]);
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
    engine::GameObject& object = gameManager->elementsPool->GetObject();
    Element* element = object.GetComponent<Element>();
    assert(element && "the element pool holds elements");
    object.transform().SetPosition(gameManager->CellWorldPosition(cell->position));
    // The id first without a look, then the box, which updates the look once for both.
    element->id = ElementId{static_cast<ElementType>(family), index};
    element->SetBox(static_cast<BoxType>(box));
    element->spawnedOnStart = true;
    element->startCell = cell;
    cell->element = element;
    if (index >= 0) {
      element->dragEnabled = element->box == BoxType::NONE;
    }
  }
}

void SaveLoad::LoadMaxUnlocked() {
  const std::string* text = StoredText(MAX_UNLOCKED_SAVE_KEY, "nothing counts as unlocked");
  std::optional<std::vector<int32_t>> stored;
  if (text != nullptr && !text->empty()) {
    stored = StoredJson::ParseIntArray(*text);
    if (!stored) {
      KeepUnreadable(MAX_UNLOCKED_SAVE_KEY, "not a list of ranks", "nothing counts as unlocked");
    }
  }
  std::vector<ElementData>& families = elementDataManager.data;
  if (!stored) {
    maxUnlocked.clear();
    for (ElementData& family : families) {
      family.maxUnlocked = -1;
    }
    return;
  }
  maxUnlocked = std::move(*stored);
  const size_t common = std::min(families.size(), maxUnlocked.size());
  for (size_t i = 0; i < common; ++i) {
    maxUnlocked[i] = StoredRank(families[i].type, maxUnlocked[i], -1);
    families[i].maxUnlocked = maxUnlocked[i];
    engine::Log::Info("elementDataManager.data[i].maxUnlocked : " + std::to_string(maxUnlocked[i]));
  }
}

void SaveLoad::LoadElementsPurchases() {
  if (!gameScene_) {
    return;
  }
  crystalShop->FitRegistryToCatalogue();
  const std::string* text = StoredText(ELEMENTS_PURCHASES, "no purchases are loaded");
  if (text == nullptr || text->empty()) {
    return;
  }
  // Counts that are negative or not whole numbers read as 0; the others are kept.
  const std::optional<std::vector<std::vector<int32_t>>> stored =
      StoredJson::ParseCountArrays(*text);
  if (!stored) {
    KeepUnreadable(ELEMENTS_PURCHASES, "not a list of counts", "no purchases are loaded");
    return;
  }
  std::vector<std::vector<int32_t>>& registry = crystalShop->elementsPurchaseRegistry;
  const size_t families = std::min(registry.size(), stored->size());
  for (size_t i = 0; i < families; ++i) {
    const size_t elements = std::min(registry[i].size(), (*stored)[i].size());
    std::transform((*stored)[i].begin(),
                   (*stored)[i].begin() + static_cast<std::ptrdiff_t>(elements),
                   registry[i].begin(), stored_range::Count);
  }
}

void SaveLoad::LoadCoins() {
  if (!gameScene_) {
    return;
  }
  const std::string* text = StoredText(COINS, "read as 0");
  double coins = 0.0;
  if (text != nullptr && !text->empty()) {
    const std::optional<double> stored = stored_range::Balance(*text);
    if (!stored) {
      KeepUnreadable(COINS, "not a finite number", "read as 0");
    } else if (*stored < 0.0) {
      // Set all the same: the coins manager ignores a negative balance, and the stored text
      // stays until the coins change.
      KeepUnreadable(COINS, "below 0", "read as 0");
      coins = *stored;
    } else {
      coins = *stored;
    }
  }
  coinsManager->SetCoins(coins);
}

void SaveLoad::LoadMultiplier() {
  if (!gameScene_) {
    return;
  }
  boostManager->SetConstantMultiplier(
      StoredInt(MULTIPLIER, 0, 0, stored_range::kHighestMultiplier));
}

void SaveLoad::LoadOptionAudio() {
  // Any number is an answer here: only 1 means on.
  audioManager.enabled = StoredInt(OPTION_AUDIO, 1, std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::max()) == 1;
}

void SaveLoad::LoadOptionVibration() {
  if (!gameScene_) {
    return;
  }
  vibrationManager->enabled = StoredInt(OPTION_VIBRATION, 0, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max()) == 1;
}

void SaveLoad::LoadChestCounter() {
  if (!gameScene_) {
    return;
  }
  gameManager->SetChestCounter(StoredInt(CHEST_COUNTER, 0, 0, std::numeric_limits<int32_t>::max()));
}

void SaveLoad::CheckPurchaseCounts() {
  for (const char* key : {COIN_SHOP_BONUS_CHEST_PURCHASES, COIN_SHOP_MULTIPLIER_BOOST_PURCHASES}) {
    StoredInt(key, 0, 0, std::numeric_limits<int32_t>::max());
  }
}

double SaveLoad::GetTimeSinceLastSave() {
  LoadLastSaveTime();
  const engine::Clock& clock = app.clock();
  const engine::Clock::TimePoint now = clock.Now();
  const engine::Clock::TimePoint then = PackedDate::Unpack(lastSaveTime, clock);
  const int64_t ticks = PackedDate::LocalTicks(now, clock) - PackedDate::LocalTicks(then, clock);
  return static_cast<double>(ticks) / kTicksPerSecond;
}

}  // namespace game
