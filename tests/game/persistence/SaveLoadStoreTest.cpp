/*
 * Drives a composed game scene through single changes of state and compares what lands in the
 * key-value store, so that both the stored format and the events that cause a write are fixed
 * exactly. The table of texts loads a fresh field, applies one act and reads one key; the table of
 * events compares whole sets of keys. Later tests cover the order of loading and saving: neither
 * composing a scene nor saving before Load() may replace stored progress. The last two compose
 * their scenes by hand, one with the menu's few managers and one lacking a manager the game needs.
 * The text of a resource balance waits for the end of the frame, so tests that change one run
 * frameEnd() before reading.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../economy/EventLog.h"
#include "PersistenceScene.h"
#include "game/core/DefaultInstaller.h"
#include "game/core/MainMenuInstaller.h"
#include "game/core/PackedDate.h"

using namespace game;

namespace {

using persistence_test::kNewYear;
using persistence_test::kNewYearPacked;
using persistence_test::PersistenceScene;
using persistence_test::Stored;
using namespace std::chrono_literals;

// Three ranks per family, so the registry prints short.
void UseShortLadders(ElementDataManager& catalogue) {
  // The families stand in the order of the stored lists, Inanimate first and Life second. Each has
  // three ranks, so a rank nobody bought still shows as a 0 in "[[2,1,0],[1,0,0]]".
  catalogue.data = {{ElementType::Inanimate, -1, {{"rock", "a"}, {"stone", "b"}, {"gem", "c"}}},
                    {ElementType::Life, -1, {{"seed", "d"}, {"bud", "e"}, {"tree", "f"}}}};
  // The data was just replaced, so what is derived from it has to be built again before the
  // catalogue is used.
  catalogue.BuildDictionary();
}

// One row of the table: act changes a loaded scene, after which the value under key must equal
// stored. The expected value is either text or an int32_t, so a row also fixes which of the two
// kinds a key holds.
struct TextCase {
  const char* name;
  std::function<void(PersistenceScene&)> act;
  const char* key;
  engine::StoreValue stored;
};

// googletest finds this through argument-dependent lookup and prints the row's name in a failure
// instead of the raw bytes of the struct, so it has to stay in the same namespace as TextCase.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

// The fixture holds no state. Each row builds its own scene in the test body, so one row cannot
// influence another.
class StoredTextTest : public ::testing::TestWithParam<TextCase> {};

// Each state is stored the moment it changes (or by the store its owner calls), exactly as here.
TEST_P(StoredTextTest, StoresTheStateAsThisText) {
  PersistenceScene game;
  // Loading has to come before the act, because stores of the field, the elements and the unlocks
  // are ignored until it has begun; an act that calls SaveField() would otherwise write nothing.
  game.saveLoad->Load();  // a fresh 3 x 3 field
  GetParam().act(game);
  game.app.frameEnd().Run();  // the frame's end, where a balance's text is stored
  const auto value = game.app.store().Get(GetParam().key);
  // A missing key must end the test here, since the next line dereferences the value.
  ASSERT_TRUE(value.has_value()) << GetParam().key;
  EXPECT_EQ(*value, GetParam().stored);
}

// Each row becomes a test of its own, and the generator at the end takes the row's name for it.
// Names must therefore be unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    States, StoredTextTest,
    ::testing::Values(
        TextCase{"ThreeRowsOfThree", [](PersistenceScene& g) { g.saveLoad->SaveField(); },
                 "field_rows", "3,3,3,"},
        TextCase{"AllGrass",
                 [](PersistenceScene& g) {
                   // Cell types are written as numbers, row by row, so nine Grass cells give nine
                   // 1s where the untouched checkerboard alternates 0 and 1. A cell added to the
                   // end of row 0 therefore lands fourth in the text and pushes the others back,
                   // and the row lengths become 4,3,3.
                   for (auto& row : g.field->rows) {
                     for (auto& cell : row) {
                       cell->type = CellType::Grass;
                     }
                   }
                   // Assigning the type directly announces no event, so the field has to be stored
                   // by an explicit call.
                   g.saveLoad->SaveField();
                 },
                 "field_types", "1,1,1,1,1,1,1,1,1,"},
        TextCase{"CheckerboardField", [](PersistenceScene& g) { g.saveLoad->SaveField(); },
                 "field_types", "0,1,0,1,0,1,0,1,0,"},
        // A new cell stores the field by itself (NEW_CELL_CREATED); here a pay cell at (3, 0).
        TextCase{"GrownByAPayCell", [](PersistenceScene& g) { g.field->NewCell(true); },
                 "field_types", "0,1,0,3,1,0,1,0,1,0,"},
        TextCase{"RowsOfAGrownField", [](PersistenceScene& g) { g.field->NewCell(false); },
                 "field_rows", "4,3,3,"},
        TextCase{"UnpackedLifeFourOnTwoOne",
                 [](PersistenceScene& g) {
                   // An element takes five numbers: column, row, family, rank and box. Life is 1
                   // and an element without a box has 0, so this one reads 2,1,1,4,0.
                   g.Place(2, 1, ElementType::Life, 4);
                   g.saveLoad->SaveElements();
                 },
                 "elements", "2,1,1,4,0,"},
        TextCase{"TheSameInABonusChest",
                 [](PersistenceScene& g) {
                   // Only the fifth number differs from the row above. Over the whole table a BOX
                   // is written as 1, a CHEST as 2 and a BONUS_CHEST as 3.
                   g.Place(2, 1, ElementType::Life, 4, BoxType::BONUS_CHEST);
                   g.saveLoad->SaveElements();
                 },
                 "elements", "2,1,1,4,3,"},
        TextCase{"ElementsInReadingOrder",
                 [](PersistenceScene& g) {
                   // The elements are placed out of order on purpose. The text goes by row and
                   // then by column, so (2,0) comes first, followed by (0,2) and (1,2), whatever
                   // the order of placing.
                   g.Place(1, 2, ElementType::Inanimate, 0, BoxType::CHEST);
                   g.Place(2, 0, ElementType::Life, 7);
                   g.Place(0, 2, ElementType::Inanimate, 12, BoxType::BOX);
                   g.saveLoad->SaveElements();
                 },
                 "elements", "2,0,1,7,0,0,2,0,12,1,1,2,0,0,2,"},
        TextCase{"NoElements", [](PersistenceScene& g) { g.saveLoad->SaveElements(); }, "elements",
                 ""},
        TextCase{"UnlockedFiveAndThree",
                 [](PersistenceScene& g) {
                   // The list holds one number per family, Inanimate before Life. Rank 0 is
                   // already a real rank, so a family with nothing unlocked is written as -1, as
                   // the next row shows.
                   g.catalogue->GetData(ElementType::Inanimate)->maxUnlocked = 5;
                   g.catalogue->GetData(ElementType::Life)->maxUnlocked = 3;
                   g.saveLoad->SaveMaxUnlocked();
                 },
                 "max_unlocked", "[5,3]"},
        TextCase{"NothingUnlocked", [](PersistenceScene& g) { g.saveLoad->SaveMaxUnlocked(); },
                 "max_unlocked", "[-1,-1]"},
        TextCase{"PurchaseCounts",
                 [](PersistenceScene& g) {
                   // The stored lists have an entry for every rank, bought or not, so the full
                   // ladders would make the expected text long and tie it to the game's tables.
                   UseShortLadders(*g.catalogue);
                   g.shop->IncrementPurchases({ElementType::Inanimate, 0});
                   g.shop->IncrementPurchases({ElementType::Inanimate, 0});
                   g.shop->IncrementPurchases({ElementType::Inanimate, 1});
                   g.shop->IncrementPurchases({ElementType::Life, 0});
                   // The event writes the counts of both families as one text: two and one for the
                   // first two Inanimate ranks, one for the first Life rank.
                   g.bus->TriggerEvent(GameEvent::ELEMENT_PURCHASED);
                 },
                 "element_purchases", "[[2,1,0],[1,0,0]]"},
        TextCase{"LevelThreeWithTen",
                 [](PersistenceScene& g) { g.experience->SetExperience(3, 10.0f); }, "experience",
                 R"({"level":3,"experience":10.0})"},
        TextCase{"ExperienceKeepsItsShortestForm",
                 [](PersistenceScene& g) { g.experience->SetExperience(4, 44.8f); }, "experience",
                 R"({"level":4,"experience":44.8})"},
        TextCase{"ExperienceAfterAMerge",
                 [](PersistenceScene& g) { g.bus->TriggerEvent(GameEvent::MERGE); }, "experience",
                 R"({"level":1,"experience":1.0})"},
        TextCase{"BlueBalance",
                 [](PersistenceScene& g) {
                   // The key is the family's name. A balance without a stored text starts at 0, so
                   // adding 1234.5 stores just that number.
                   g.resources->AddResourceValue(ElementType::Inanimate, 1234.5);
                 },
                 "Inanimate", "1234.5"},
        TextCase{
            "LargeVioletBalance",
            [](PersistenceScene& g) { g.resources->SetResourceValue(ElementType::Life, 1e15); },
            "Life", "1E+15"},
        TextCase{"BalanceWithFifteenDigits",
                 [](PersistenceScene& g) {
                   // The product is 666666.666... without end, and the text keeps fifteen
                   // significant digits: six before the point and nine after it, the last rounded
                   // up to 7. The rows around it show the exponent form, 1E+15 and 1.5E-06, with
                   // at least two digits in the exponent.
                   g.resources->SetResourceValue(ElementType::Life, 2.0 / 3.0 * 1e6);
                 },
                 "Life", "666666.666666667"},
        TextCase{"TinyCoins", [](PersistenceScene& g) { g.coins->SetCoins(0.0000015); }, "coins",
                 "1.5E-06"},
        TextCase{"WholeCoins", [](PersistenceScene& g) { g.coins->AddValue(3, "", ""); }, "coins",
                 "3"},
        TextCase{"Multiplier", [](PersistenceScene& g) { g.boosts->SetConstantMultiplier(4); },
                 "multiplier", int32_t{4}},
        TextCase{"BonusChestBought",
                 [](PersistenceScene& g) {
                   // A missing counter counts as 0 and each event adds one, so two events must
                   // leave 2 and not 1.
                   g.bus->TriggerEvent(GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED);
                   g.bus->TriggerEvent(GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED);
                 },
                 "coin_shop_bonus_chest_purchases", int32_t{2}},
        TextCase{"BoostBought",
                 [](PersistenceScene& g) {
                   g.bus->TriggerEvent(GameEvent::CRYSTAL_SHOP_MULTIPLIER_BOOST_PURCHASED);
                 },
                 "coin_shop_multiplier_boost_purchases", int32_t{1}},
        TextCase{"VibrationSwitchedOn", [](PersistenceScene& g) { g.vibration->ToggleEnabled(); },
                 "option_vibration", int32_t{1}},
        TextCase{"SoundSwitchedOff", [](PersistenceScene& g) { g.audio->ToggleEnabled(); },
                 "option_sound", int32_t{0}},
        TextCase{"SoundSwitchedOffAndOnAgain",
                 [](PersistenceScene& g) {
                   // The first toggle stores 0 and the second 1, because sound is on in a freshly
                   // loaded game. Vibration is off there, which is why a single toggle stores 1
                   // for it.
                   g.audio->ToggleEnabled();
                   g.audio->ToggleEnabled();
                 },
                 "option_sound", int32_t{1}},
        TextCase{"ChestCounter",
                 [](PersistenceScene& g) {
                   g.gameManager->SetChestCounter(7);
                   g.saveLoad->SaveChestCounter();
                 },
                 "chest_counter", int32_t{7}},
        TextCase{"SaveTimeOfAStore", [](PersistenceScene& g) { g.saveLoad->SaveMaxUnlocked(); },
                 "last_save_time", kNewYearPacked}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The keys are the complete set an event may write, not a minimum; an empty set means that the
// event must store nothing.
struct EventCase {
  GameEvent event;
  std::set<std::string> keys;
};

// Every listed event stores exactly its keys, and nothing else does.
TEST(SaveLoadStoreTest, EachEventStoresItsKeys) {
  // Row lengths and cell types only make sense together, so a store of the field writes both. The
  // save time goes with the field, the elements and the unlocks, but not with counters, balances
  // or options.
  const std::set<std::string> field = {"field_rows", "field_types", "last_save_time"};
  const EventCase cases[] = {
      {GameEvent::MERGE, {"max_unlocked", "elements", "last_save_time", "experience"}},
      {GameEvent::NEW_CELL_CREATED, field},
      {GameEvent::SAVE_FIELD, field},
      {GameEvent::ELEMENT_PURCHASED, {"element_purchases"}},
      {GameEvent::EXPERIENCE_ADDED, {"experience"}},
      {GameEvent::COINS_VALUE_CHANGED, {"coins"}},
      {GameEvent::MULTIPLIER_CHANGED, {"multiplier"}},
      {GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED, {"coin_shop_bonus_chest_purchases"}},
      {GameEvent::CRYSTAL_SHOP_MULTIPLIER_BOOST_PURCHASED,
       {"coin_shop_multiplier_boost_purchases"}},
      {GameEvent::OPTIONS_VIBRATION_TOGGLE, {"option_vibration"}},
      {GameEvent::OPTIONS_AUDIO_TOGGLE, {"option_sound"}},
      {GameEvent::LEVEL_UP, {}},
      {GameEvent::ELEMENT_CREATED, {}},
      {GameEvent::RESOURCE_VALUE_CHANGED, {}},
  };
  for (const EventCase& c : cases) {
    // A new scene for each case keeps state changed by one event from causing writes in the next.
    PersistenceScene game;
    game.saveLoad->Load();
    game.app.frameEnd().Run();  // the loading frame ends first
    // The store is emptied only after the loading frame has ended; otherwise a write that loading
    // had put off could turn up among the keys of the event.
    game.app.store().DeleteAll();
    game.bus->TriggerEvent(c.event);
    std::set<std::string> keys;
    for (const auto& [key, value] : game.Store()) {
      keys.insert(key);
    }
    // MERGE also gives the experience manager its one point, which it stores through the bus.
    EXPECT_EQ(keys, c.keys) << static_cast<int>(c.event);
  }
}

TEST(SaveLoadStoreTest, AMergeStoresTheUnlocksAndThenTheElements) {
  PersistenceScene game;
  game.saveLoad->Load();
  game.Place(0, 0, ElementType::Inanimate, 3);
  // The event is raised without a real merge, so the element and the unlock it would have produced
  // are set by hand first.
  game.catalogue->GetData(ElementType::Inanimate)->maxUnlocked = 3;
  game.bus->TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(game.Text("max_unlocked"), "[3,-1]");
  EXPECT_EQ(game.Text("elements"), "0,0,0,3,0,");
  // SaveLoad holds a list of the unlocks of its own, which must agree with the text it has just
  // stored.
  EXPECT_EQ(game.saveLoad->maxUnlocked, (std::vector<int32_t>{3, -1}));
}

TEST(SaveLoadStoreTest, SaveStoresTheFieldTheElementsAndTheUnlocksWithTheirTime) {
  PersistenceScene game;
  game.saveLoad->Load();
  game.app.frameEnd().Run();  // the loading frame ends first
  game.app.store().DeleteAll();
  // The smaller field keeps the checkerboard pattern, so its types read 0,1 for the first row and
  // 1,0 for the second.
  game.field->BuildEmpty(2, 2);
  game.Place(1, 1, ElementType::Life, 2, BoxType::BOX);
  // Moving the clock makes the time of this save differ from the time of loading, which proves
  // that Save() takes the moment at which it is called.
  game.clock->Advance(90s);
  game.saveLoad->Save();
  // Comparing the whole store also shows what Save() leaves out: no balance, experience, counter
  // or option is written by it.
  EXPECT_EQ(game.Store(),
            (Stored{{"field_rows", "2,2,"},
                    {"field_types", "0,1,1,0,"},
                    {"elements", "1,1,1,2,1,"},
                    {"max_unlocked", "[-1,-1]"},
                    {"last_save_time", PackedDate::ToText(PackedDate::Pack(kNewYear + 90s))}}));
  EXPECT_EQ(game.saveLoad->lastSaveTime, PackedDate::Pack(kNewYear + 90s));
}

// A quit in the first frame, before the game manager has started and loaded, finds an empty
// scene: storing it would replace the player's field, elements and unlocks with nothing.
TEST(SaveLoadStoreTest, NothingOfTheFieldIsStoredBeforeLoadingHasBegun) {
  const Stored progress = {
      {"field_rows", "3,3,3,"}, {"elements", "1,1,0,4,0,"}, {"max_unlocked", "[6,5]"}};
  PersistenceScene game(progress);
  // A save can be asked for directly or through either of two events, and before Load() each of
  // these ways must leave the field, elements and unlocks as they were.
  game.saveLoad->Save();
  game.bus->TriggerEvent(GameEvent::MERGE);
  game.bus->TriggerEvent(GameEvent::SAVE_FIELD);
  Stored stored = game.Store();
  stored.erase("experience");  // the merge's experience point is the experience manager's
  EXPECT_EQ(stored, progress);

  // Once loading has run, the same call is honoured, and it writes back what was read: an
  // Inanimate of rank 4 at (1,1), and the unlocks 6 and 5.
  game.saveLoad->Load();
  game.saveLoad->Save();
  EXPECT_EQ(game.Text("elements"), "1,1,0,4,0,");
  EXPECT_EQ(game.Text("max_unlocked"), "[6,5]");
}

// The managers made before SaveLoad set their defaults (level 1, multiplier 0) on the bus; none
// of that may reach the store, or a start would overwrite the player's progress before loading.
TEST(SaveLoadStoreTest, ComposingTheSceneStoresNothingOverStoredProgress) {
  // The values differ from what the managers start with (level 1, multiplier 0, sound on), so an
  // overwritten entry cannot go unnoticed.
  const Stored progress = {{"experience", R"({"level":5,"experience":7.5})"},
                           {"multiplier", int32_t{3}},
                           {"coins", "12"},
                           {"Inanimate", "40"},
                           {"option_sound", int32_t{0}}};
  PersistenceScene game(progress);
  // This is checked before Load(), when the managers have already set their defaults but the
  // stored progress has not been read.
  EXPECT_EQ(game.Store(), progress);
  game.saveLoad->Load();
  EXPECT_EQ(game.experience->Level(), 5);
  EXPECT_EQ(game.experience->Experience(), 7.5f);
  EXPECT_EQ(game.boosts->ConstantMultiplier(), 3);
  EXPECT_EQ(game.coins->Coins(), 12.0);
  EXPECT_EQ(game.resources->GetResourceValue(ElementType::Inanimate), 40.0);
  EXPECT_FALSE(game.audio->enabled);
}

TEST(SaveLoadStoreTest, PurchaseCountsOfTheAdvertGoodsLiveInTheStoreOnly) {
  // The scene is never loaded here, since these counters are read from and written to the store
  // itself. The stored 4 becomes 5, while the missing key reads as 0 and becomes 1.
  PersistenceScene game(Stored{{"coin_shop_bonus_chest_purchases", int32_t{4}}});
  EXPECT_EQ(game.saveLoad->GetCrystalShopBonusChestPurchases(), 4);
  EXPECT_EQ(game.saveLoad->GetCrystalShopMultiplierBoostPurchases(), 0);
  game.saveLoad->IncrementCrystalShopBonusChestPurchases();
  game.saveLoad->IncrementCrystalShopMultiplierBoostPurchases();
  EXPECT_EQ(game.saveLoad->GetCrystalShopBonusChestPurchases(), 5);
  EXPECT_EQ(game.saveLoad->GetCrystalShopMultiplierBoostPurchases(), 1);
}

TEST(SaveLoadStoreTest, TimeSinceTheLastSaveIsMeasuredFromTheStoredMoment) {
  // The stored moment equals the fake clock's starting time, so the 90 seconds advanced below are
  // the whole difference.
  PersistenceScene game(Stored{{"last_save_time", PackedDate::ToText(PackedDate::Pack(kNewYear))}});
  game.clock->Advance(90s);
  EXPECT_DOUBLE_EQ(game.saveLoad->GetTimeSinceLastSave(), 90.0);
  // Without a stored time the answer must be 0, not the time passed since some arbitrary start
  // date.
  game.app.store().DeleteKey("last_save_time");
  EXPECT_DOUBLE_EQ(game.saveLoad->GetTimeSinceLastSave(), 0.0);
}

// The main menu has SaveLoad too, without a field, a shop, a game manager or ladders in its
// catalogue: what it can store (a balance, the sound switch) is stored, and the rest is left
// alone.
TEST(SaveLoadStoreTest, TheMainMenusSaveLoadStoresWhatTheMenuCanChange) {
  engine::App app;
  // These two entries belong to the game scene. They are there to show that saving from the menu
  // does not replace them with empty values.
  app.store().SetString("max_unlocked", "[5,3]");
  app.store().SetString("field_rows", "3,3,3,");
  auto fake = std::make_unique<engine::FakeClock>(kNewYear);
  app.SetClock(std::move(fake));
  GameConfig config;
  app.projectContainer().BindInstance<GameConfig>(config);
  engine::Scene scene(app, 0, "menu");
  // Through this link the scene's container reaches GameConfig, which is bound only in the
  // project's container.
  scene.container().SetParent(&app.projectContainer());
  scene.CreateObject("ElementDataManager").AddComponent<ElementDataManager>();
  auto& resources = scene.CreateObject("ResourceManager").AddComponent<ResourceManager>();
  // No game scene data fills the balances here, so both are added by hand before the managers are
  // composed.
  resources.resources.push_back(std::make_unique<Resource>(ElementType::Inanimate, "blue"));
  resources.resources.push_back(std::make_unique<Resource>(ElementType::Life, "violet"));
  MainMenuInstaller::InstallBindings(scene.container());
  scene.container().ResolveEager();
  scene.Start();

  SaveLoad& saveLoad = scene.container().Get<SaveLoad>();
  // One toggle stores 1 in this scene, whereas the first toggle in a loaded game scene stores 0.
  scene.container().Get<AudioManager>().ToggleEnabled();
  resources.SetResourceValue(ElementType::Life, 7.0);
  saveLoad.Save();
  scene.container().Get<EventManager>().TriggerEvent(GameEvent::MERGE);
  app.frameEnd().Run();  // where the balance's text is stored
  // Both Save() and MERGE have run, yet the seeded unlocks and rows are unchanged and no key for
  // elements or experience has appeared.
  EXPECT_EQ(persistence_test::Snapshot(app.store()), (Stored{{"option_sound", int32_t{1}},
                                                             {"Life", "7"},
                                                             {"max_unlocked", "[5,3]"},
                                                             {"field_rows", "3,3,3,"},
                                                             {"last_save_time", kNewYearPacked}}));
}

// In the game scene every manager SaveLoad stores for is required: a scene composed without one
// (here the field drawer) is a programming error that stops at composition with one line, where
// it used to leave saving skipped without a word.
TEST(SaveLoadCompositionDeathTest, AGameSceneWithoutAManagerItStoresForStopsWithOneLine) {
  engine::App app;
  GameConfig config;
  app.projectContainer().BindInstance<GameConfig>(config);
  engine::Scene scene(app, 1, "Game");
  scene.container().SetParent(&app.projectContainer());
  scene.CreateObject("ElementDataManager").AddComponent<ElementDataManager>();
  // The catalogue, the balances and the game manager are present, so that the message names the
  // field drawer and not one of them.
  scene.CreateObject("ResourceManager").AddComponent<ResourceManager>();
  scene.CreateObject("GameManager").AddComponent<GameManager>();
  DefaultInstaller::InstallBindings(scene.container());
  // EXPECT_DEATH runs the statement in a child process and matches the text as a regular
  // expression against its error output, so the scene is fully set up beforehand and only the
  // resolving is expected to stop the program.
  EXPECT_DEATH(scene.container().Get<SaveLoad>(),
               "di: game::FieldDrawer is required but scene \"Game\" does not bind it");
}

}  // namespace
