#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/EventManager.h"
#include "game/field/ElementType.h"

namespace engine {
class App;
class Container;
class KeyValueStore;
}  // namespace engine

namespace game {

class AudioManager;
class BoostManager;
class CoinsManager;
class CrystalShop;
class ElementDataManager;
class ExperienceManager;
class FieldData;
class FieldDrawer;
class GameManager;
class ResourceManager;
class VibrationManager;

// All of the player's progress in the key-value store: each piece under its own key in its own
// text form, loaded once when the game scene starts and afterwards stored at the moment it
// changes, mostly on bus events. One per scene, made by the container.
//
// Order matters: the managers it is given are made before it, so the defaults their constructors
// set (level 1, multiplier 0) are raised before it listens and never reach the store. Only Load
// and later changes write progress.
//
// Required is decided per scene. The bus, the balances, the catalogue and the sound are bound in
// both scenes and always there. The game's managers (the game manager, the field, its drawer, the
// shop, experience, coins, boosts, vibration) are required in the game scene, which binds the game
// manager, and absent in the main menu, which has no field, shop or game manager: there, what
// needs them is skipped.
//
// The field, the elements and the unlocks are stored only once Load has begun: before it the
// scene holds no progress yet, and a quit in the first frame (before the game manager has
// started) must not store an empty field over the player's.
class SaveLoad {
 public:
  static constexpr const char* FIELD_SAVE_KEY = "field_rows";
  static constexpr const char* FIELD_TYPES_SAVE_KEY = "field_types";
  static constexpr const char* ELEMENTS_SAVE_KEY = "elements";
  static constexpr const char* MAX_UNLOCKED_SAVE_KEY = "max_unlocked";
  static constexpr const char* LAST_SAVE_TIME = "last_save_time";
  static constexpr const char* ELEMENTS_PURCHASES = "element_purchases";
  static constexpr const char* EXPERIENCE = "experience";
  static constexpr const char* COINS = "coins";
  static constexpr const char* MULTIPLIER = "multiplier";
  static constexpr const char* COIN_SHOP_BONUS_CHEST_PURCHASES = "coin_shop_bonus_chest_purchases";
  static constexpr const char* COIN_SHOP_MULTIPLIER_BOOST_PURCHASES =
      "coin_shop_multiplier_boost_purchases";
  static constexpr const char* OPTION_VIBRATION = "option_vibration";
  static constexpr const char* OPTION_AUDIO = "option_sound";
  static constexpr const char* CHEST_COUNTER = "chest_counter";
  // Written by loading: 0 when a new field was built (the first lessons start); with a stored
  // field 0 stays 0 (the lessons were under way and start again), anything else, a missing key
  // included, becomes 1.
  static constexpr const char* TUTORIAL_COMPLETE = "tutorial_complete";
  // A stored value the load cannot take as it stands is kept under its key followed by this
  // (".unreadable": "coins.unreadable"), with its kind, before the game stores its own value over
  // the key: text that does not read, a value of the other kind, or one beyond what the game can
  // store (stored_range). A field refused whole keeps its rows, types and elements so. A value
  // kept there stays until someone removes it: an earlier one is never replaced.
  static constexpr const char* UNREADABLE_SUFFIX = ".unreadable";

  // Subscribes the stores to the bus (see the class comment for why the order of making
  // matters). fieldDrawer is not used by any store or load. The store and the clock are the app's,
  // looked up at every use.
  // The pointers are the game's managers: all given in the game scene, all null in the main menu.
  SaveLoad(GameManager* gameManager, FieldData* fieldData, FieldDrawer* fieldDrawer,
           ResourceManager& resourceManager, ElementDataManager& elementDataManager,
           EventManager& eventManager, CrystalShop* crystalShop,
           ExperienceManager* experienceManager, CoinsManager* coinsManager,
           BoostManager* boostManager, VibrationManager* vibrationManager,
           AudioManager& audioManager, engine::App& app);
  // Unsubscribes.
  ~SaveLoad();
  SaveLoad(const SaveLoad&) = delete;
  SaveLoad& operator=(const SaveLoad&) = delete;

  // The container's way of making it, in constructor order: in a scene that binds the game
  // manager every collaborator is required (a missing one stops the composition); elsewhere the
  // game's managers are left out.
  static std::unique_ptr<SaveLoad> Make(engine::Container& container);

  // The moment of the last store, packed (PackedDate).
  int64_t lastSaveTime = 0;
  // The list last written to or read from "max_unlocked".
  std::vector<int32_t> maxUnlocked{};

  // ---- Storing. Each store of the field, the elements, the unlocks or a balance ends with
  // UpdateSaveTime. ----

  // "field_rows": each row's cell count; "field_types": each cell's type, row by row.
  void SaveField();
  // "elements": x, y, family, index and box of every element on the field, in reading order.
  void SaveElements();
  // "max_unlocked": every family's highest unlocked index as a JSON array, catalogue order.
  void SaveMaxUnlocked();
  // The family's balance as double text under the family's name ("Inanimate", "Life").
  void SaveResource(ElementType type);
  // lastSaveTime = now, written to "last_save_time".
  void UpdateSaveTime();
  // "element_purchases": the crystal shop's purchase registry as JSON.
  void SaveElementsPurchases();
  // "experience": {"level":L,"experience":E}.
  void SaveExperience();
  // "coins": the coin balance as double text.
  void SaveCoins();
  // "multiplier": the permanent multiplier.
  void SaveMultiplier();
  // Read the count (0 when none) and write it back plus 1.
  void IncrementCrystalShopBonusChestPurchases();
  void IncrementCrystalShopMultiplierBoostPurchases();
  // The stored counts (0 when none); the crystal shop prices these goods by them.
  int32_t GetCrystalShopBonusChestPurchases() const;
  int32_t GetCrystalShopMultiplierBoostPurchases() const;
  // 1 when on, 0 when off.
  void SaveOptionVibration();
  void SaveOptionAudio();
  // "chest_counter": the game manager's chest counter.
  void SaveChestCounter();
  // The field, then the elements, then the unlocks: at quit and before leaving for the main menu.
  // Nothing before Load (see the class comment).
  void Save();

  // ---- Loading ----

  // Everything, in this order: save time, field, balances, experience, elements, unlocks,
  // purchases, coins, multiplier, sound, vibration, chest counter; then LOADNIG_COMPLETED. The
  // setters used write their values straight back, so afterwards the store holds what was loaded
  // (and "last_save_time" the time of the load).
  //
  // Values are read leniently, each on its own: a malformed value never stops the rest from
  // loading, and values are held to what the game can store (stored_range). A missing key gives
  // its default without a word; a piece of an integer list that is not an integer counts as 0.
  // Any other value the load cannot take as it stands (text that does not read, a value of the
  // other kind, a number out of range, a field beyond the largest) gives one error line with the
  // key, the value and what is loaded instead, and is kept under UNREADABLE_SUFFIX. Where no rule
  // says what such a value means (a balance, "last_save_time", a JSON list), it counts as missing.
  // Finally the crystal shop's stored counts are checked the same way.
  void Load();
  // lastSaveTime from "last_save_time"; now when missing, 0 or malformed.
  void LoadLastSaveTime();
  // The stored field, or a new 3 x 3 one (BuildEmpty) when "field_rows" is missing or empty;
  // writes "tutorial_complete" 0 for a new field, and for a stored one keeps a stored 0 and
  // writes 1 otherwise. Pay cells get their pay-cell object. A field
  // without a row, or with more rows or longer rows than the game grows (stored_range), is
  // refused whole: it is kept aside and the new field is built.
  void LoadField();
  // LoadResource for every record of the resource manager, in its order.
  void LoadResources();
  // The balance from its double text; 0 when missing, 0 when negative, not loaded when it does
  // not read as a finite number.
  void LoadResource(ElementType type);
  // Level 1 with 0 experience unless "experience" holds a readable pair; held to the level table
  // (level 1 to stored_range::kHighestLevel, experience 0 to the level's requirement).
  void LoadExperience();
  // Elements from the pool onto the stored cells; groups on missing or unusable cells are skipped.
  void LoadElements();
  // Every family's highest unlocked index; -1 for every family when nothing is stored.
  void LoadMaxUnlocked();
  // The stored counts over the registry's common part with the stored rows.
  void LoadElementsPurchases();
  // 0 when missing or not a number; a negative balance is ignored by the coins manager.
  void LoadCoins();
  // 0 when missing; held to 0 .. stored_range::kHighestMultiplier.
  void LoadMultiplier();
  // Sound is on unless "option_sound" holds something other than 1.
  void LoadOptionAudio();
  // Vibration is off unless "option_vibration" is 1.
  void LoadOptionVibration();
  void LoadChestCounter();

  // Re-reads "last_save_time" and answers the seconds from it to now (negative when it lies
  // ahead).
  double GetTimeSinceLastSave();

 private:
  std::string balanceText_{};  // the last balance's stored text, its storage reused
  // The MERGE store: the unlocks, then the elements.
  void OnMerge();
  engine::KeyValueStore& store() const;
  int64_t Now() const;
  // A stored rank held to the family's ladder, from lowest up.
  int32_t StoredRank(ElementType type, int32_t rank, int32_t lowest) const;
  // The text of a string key, or null; a key that holds an integer is kept aside first.
  const std::string* StoredText(const char* key, std::string_view outcome);
  // An integer key held to [lowest, highest]; missing when absent. A text there, or a number
  // outside, is kept aside.
  int32_t StoredInt(const char* key, int32_t missing, int32_t lowest, int32_t highest);
  // The stored field could not be used: the rows, types and elements kept aside.
  void KeepStoredField(std::string_view why);
  // See UNREADABLE_SUFFIX: one error line naming key, its value, why and outcome; the value of
  // key and of every key in alongside kept aside.
  void KeepUnreadable(const char* key, std::string_view why, std::string_view outcome,
                      std::initializer_list<const char*> alongside = {});
  // The crystal shop's counts, read only when it prices its goods, are checked by Load too.
  void CheckPurchaseCounts();

  // The game's managers: null in the main menu only (see the class comment).
  GameManager* gameManager = nullptr;
  FieldData* fieldData = nullptr;
  FieldDrawer* fieldDrawer = nullptr;  // kept for the scene; no store or load draws
  // Bound in both scenes.
  ResourceManager& resourceManager;
  ElementDataManager& elementDataManager;
  EventManager& eventManager;
  // The game's managers again.
  CrystalShop* crystalShop = nullptr;
  ExperienceManager* experienceManager = nullptr;
  CoinsManager* coinsManager = nullptr;
  BoostManager* boostManager = nullptr;
  VibrationManager* vibrationManager = nullptr;
  // Bound in both scenes.
  AudioManager& audioManager;
  engine::App& app;
  // True in the game scene, where every one of the game's managers is given; false in the main
  // menu, where none is and every store and load that needs one is skipped.
  const bool gameScene_ = false;
  // Set when Load begins; until then the scene's field and unlocks are not the player's.
  bool loaded = false;
  std::array<ScopedListener, 11> listeners{};
};

}  // namespace game
