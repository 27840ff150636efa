/*
 * Starts a scene on a hand-written store, runs SaveLoad's loading and checks what reached the
 * field, the managers and the bus. The Stored map given to PersistenceScene plays the previous
 * session; without one the scene starts as a new installation. Much of it is about broken input:
 * bad pieces become defaults, misplaced elements are skipped, and some unreadable values are named
 * on stderr while the rest still loads. Loading also writes, because setting coins or a balance
 * stores it, so several tests compare the stored text as well as the state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../economy/EventLog.h"
#include "PersistenceScene.h"
#include "game/core/PackedDate.h"

namespace {

using economy_test::EventLog;
using persistence_test::kNewYear;
using persistence_test::kNewYearPacked;
using persistence_test::PersistenceScene;
using persistence_test::Stored;
using namespace std::chrono_literals;

// Copies the kinds of the cells row by row, so that a whole field can be compared in one
// expectation. An empty row stays as an empty list. The cells are dereferenced unchecked, so the
// field must hold no null cell.
std::vector<std::vector<CellType>> Types(const FieldData& field) {
  std::vector<std::vector<CellType>> out;
  for (const auto& row : field.rows) {
    auto& types = out.emplace_back();
    for (const auto& cell : row) {
      types.push_back(cell->type);
    }
  }
  return out;
}

// These short names let the expected fields read as small maps. In a stored "field_types" the
// three kinds are the numbers 0, 1 and 3.
constexpr CellType G = CellType::Ground;
constexpr CellType S = CellType::Grass;  // the grass kind
constexpr CellType P = CellType::PayCell;

TEST(SaveLoadLoadTest, AFreshInstallationLoadsTheStartingState) {
  PersistenceScene game;
  EventLog log(*game.bus, {GameEvent::EMPTY_LEVEL_BUILT, GameEvent::LOADNIG_COMPLETED,
                           GameEvent::EXPERIENCE_ADDED, GameEvent::COINS_VALUE_CHANGED,
                           GameEvent::MULTIPLIER_CHANGED, GameEvent::NEW_ELEMENT_UNLOCKED});
  game.catalogue->GetData(ElementType::Life)->maxUnlocked = 4;  // whatever the scene held
  game.saveLoad->Load();

  EXPECT_EQ(Types(*game.field),
            (std::vector<std::vector<CellType>>{{G, S, G}, {S, G, S}, {G, S, G}}));
  EXPECT_EQ(game.app.store().GetInt("tutorial_complete", -1), 0);
  EXPECT_EQ(game.resources->GetResourceValue(ElementType::Inanimate), 0.0);
  EXPECT_EQ(game.resources->GetResourceValue(ElementType::Life), 0.0);
  EXPECT_EQ(game.experience->Level(), 1);
  EXPECT_EQ(game.experience->Experience(), 0.0f);
  EXPECT_EQ(game.ActiveElements(), 0);
  // With no stored unlocks both families go back to -1, so the 4 given to Life above must not
  // survive. A stored list that is merely too short leaves the family it does not reach untouched
  // instead.
  EXPECT_EQ(game.catalogue->GetMaxUnlocked(ElementType::Inanimate), -1);
  EXPECT_EQ(game.catalogue->GetMaxUnlocked(ElementType::Life), -1);
  EXPECT_EQ(game.shop->GetElementPurchaseCount({ElementType::Life, 3}), 0);
  EXPECT_EQ(game.coins->Coins(), 0.0);
  EXPECT_EQ(game.boosts->ConstantMultiplier(), 0);
  EXPECT_TRUE(game.audio->enabled);
  EXPECT_FALSE(game.vibration->enabled);
  EXPECT_EQ(game.gameManager->ChestCounter(), 0);
  EXPECT_EQ(game.saveLoad->lastSaveTime, PackedDate::Pack(kNewYear));
  // The order is checked too: the field is built first, and LOADNIG_COMPLETED comes after the
  // events of the setters, so its listeners find the loaded values. NEW_ELEMENT_UNLOCKED is
  // watched but must not appear.
  EXPECT_EQ(log.events,
            (std::vector<GameEvent>{GameEvent::EMPTY_LEVEL_BUILT, GameEvent::EXPERIENCE_ADDED,
                                    GameEvent::COINS_VALUE_CHANGED, GameEvent::MULTIPLIER_CHANGED,
                                    GameEvent::LOADNIG_COMPLETED}));

  // The setters wrote their values straight back; the field itself waits for its first store.
  const Stored stored = game.Store();
  EXPECT_EQ(stored.at("Inanimate"), engine::StoreValue("0"));
  EXPECT_EQ(stored.at("Life"), engine::StoreValue("0"));
  EXPECT_EQ(stored.at("experience"), engine::StoreValue(R"({"level":1,"experience":0.0})"));
  EXPECT_EQ(stored.at("coins"), engine::StoreValue("0"));
  EXPECT_EQ(stored.at("multiplier"), engine::StoreValue(int32_t{0}));
  EXPECT_EQ(stored.at("last_save_time"), engine::StoreValue(kNewYearPacked));
  EXPECT_EQ(stored.count("field_rows"), 0u);
  EXPECT_EQ(stored.count("max_unlocked"), 0u);
}

// The counts make rows of two and three cells, and the types run through them in reading order:
// 1,1 fills the first row, 3 becomes the pay cell at the start of the second, and the two cells
// left over are Ground.
TEST(SaveLoadLoadTest, RowsAndTypesRebuildTheFieldWithItsPayCell) {
  PersistenceScene game(Stored{{"field_rows", "2,3,"}, {"field_types", "1,1,3,"}});
  EventLog log(*game.bus, {GameEvent::EMPTY_LEVEL_BUILT, GameEvent::NEW_CELL_CREATED});
  game.saveLoad->Load();
  EXPECT_EQ(Types(*game.field), (std::vector<std::vector<CellType>>{{S, S}, {P, G, G}}));
  Cell* payCell = game.field->GetCell(0, 1);
  EXPECT_EQ(game.gameManager->buyCell, payCell);
  ASSERT_NE(game.gameManager->payCellInstance, nullptr);
  EXPECT_EQ(game.gameManager->payCellInstance->GetComponent<PayCell>()->cell, payCell);
  EXPECT_EQ(game.app.store().GetInt("tutorial_complete", -1), 1);
  EXPECT_TRUE(log.events.empty());  // a loaded field is neither new nor grown
}

TEST(SaveLoadLoadTest, EveryCellKnowsItsPlace) {
  PersistenceScene game(Stored{{"field_rows", "3,3,3,"}});
  game.saveLoad->Load();
  ASSERT_EQ(game.field->rows.size(), 3u);
  // Cells are found by y first but report x first, so rows[2][0] has to say (0, 2, 0).
  for (int32_t y = 0; y < 3; ++y) {
    ASSERT_EQ(game.field->rows[y].size(), 3u);
    for (int32_t x = 0; x < 3; ++x) {
      EXPECT_EQ(game.field->rows[y][x]->position, (engine::Vector3Int{x, y, 0}));
      EXPECT_EQ(game.field->rows[y][x]->type, G);  // no "field_types": all Ground
    }
  }
}

TEST(SaveLoadLoadTest, FieldPiecesAreReadLeniently) {
  struct Case {
    const char* rows;
    const char* types;
    std::vector<std::vector<CellType>> field;
  };
  // An empty row takes nothing from the type list: with "x,2," both types go to the second row. A
  // negative count is an empty row as well, so in "-3,2," the 4 and 1 become Invisible and Grass
  // there. With "1,1" there is one cell, and the second type is left unused.
  const Case cases[] = {
      {"x,2,", "1,1,", {{}, {S, S}}},           // a row count that is no number is 0
      {"3,", "1,", {{S, G, G}}},                // a short type list leaves Ground
      {"2,2,", "1,x,9,-1,", {{S, G}, {G, G}}},  // no number or no kind of cell: Ground
      {"1,1", "2,2,", {{CellType::Gold}}},      // the piece after the last comma is no row
      {"-3,2,", "4,1,", {{}, {CellType::Invisible, S}}},
  };
  for (const Case& c : cases) {
    PersistenceScene game(Stored{{"field_rows", c.rows}, {"field_types", c.types}});
    game.saveLoad->Load();
    EXPECT_EQ(Types(*game.field), c.field) << c.rows << " / " << c.types;
    EXPECT_EQ(game.Text("field_rows"), c.rows);  // nothing is written back
  }
}

// A text without a single comma holds no row; a field without rows could never grow or take an
// element, so it is built anew, and the stored text stays until the new field is stored.
TEST(SaveLoadLoadTest, RowsWithoutAnyRowBuildANewField) {
  // The only number here is itself the piece after the last comma, so it is dropped. The 3 x 3
  // starting field appears and the tutorial counts as not done, as on a new installation.
  PersistenceScene game(Stored{{"field_rows", "3"}});
  testing::internal::CaptureStderr();
  game.saveLoad->Load();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "save: unreadable \"field_rows\", a new field is built\n");
  EXPECT_EQ(game.field->GetNumberOfCells(), 9);
  EXPECT_EQ(game.app.store().GetInt("tutorial_complete", -1), 0);
  EXPECT_EQ(game.Text("field_rows"), "3");
}

// No field is bought that large; a damaged count must not take all the memory there is.
TEST(SaveLoadLoadTest, ADamagedRowCountCannotAskForAnEndlessField) {
  // The limit of 65536 cells holds for the whole field, not per row. The first row takes 3, the
  // second is cut to the 65533 that remain, and the third finds none left but still exists as an
  // empty row.
  PersistenceScene game(Stored{{"field_rows", "3,2000000000,2000000000,"}});
  testing::internal::CaptureStderr();
  game.saveLoad->Load();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "save: unreadable \"field_rows\", the cells beyond the largest field are left out\n");
  ASSERT_EQ(game.field->rows.size(), 3u);
  EXPECT_EQ(game.field->GetRowLength(0), 3);
  EXPECT_EQ(game.field->GetRowLength(1), 65536 - 3);
  EXPECT_EQ(game.field->GetRowLength(2), 0);
}

TEST(SaveLoadLoadTest, ElementsComeFromThePoolOntoTheirCells) {
  // Elements are stored in groups of five numbers: x, y, family, rank and box. So 2,1,1,4,0 is an
  // unpacked Life element of rank 4 on (2, 1), 0,0,0,7,1 a boxed Inanimate one of rank 7 on (0,
  // 0), and 1,2,1,-1,2 a Life chest of rank -1 on (1, 2).
  PersistenceScene game(
      Stored{{"field_rows", "3,3,3,"}, {"elements", "2,1,1,4,0,0,0,0,7,1,1,2,1,-1,2,"}});
  game.saveLoad->Load();
  ASSERT_EQ(game.ActiveElements(), 3);

  const Element* unpacked = game.field->GetCell(2, 1)->element;
  ASSERT_NE(unpacked, nullptr);
  EXPECT_EQ(unpacked->id, (ElementId{ElementType::Life, 4}));
  EXPECT_EQ(unpacked->box, BoxType::NONE);
  EXPECT_TRUE(unpacked->dragEnabled);
  EXPECT_TRUE(unpacked->spawnedOnStart);
  EXPECT_EQ(unpacked->startCell, game.field->GetCell(2, 1));
  EXPECT_EQ(unpacked->transform().position(),
            game.gameManager->CellWorldPosition(engine::Vector3Int{2, 1, 0}));

  const Element* boxed = game.field->GetCell(0, 0)->element;
  ASSERT_NE(boxed, nullptr);
  EXPECT_EQ(boxed->id, (ElementId{ElementType::Inanimate, 7}));
  EXPECT_EQ(boxed->box, BoxType::BOX);
  EXPECT_FALSE(boxed->dragEnabled);

  // A negative rank keeps whatever drag state the pooled element had.
  const Element* odd = game.field->GetCell(1, 2)->element;
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->id.index, -1);
  EXPECT_EQ(odd->box, BoxType::CHEST);
  EXPECT_TRUE(odd->dragEnabled);
}

TEST(SaveLoadLoadTest, ElementGroupsThatCannotBePlacedAreSkipped) {
  struct Case {
    const char* elements;
    int loaded;
  };
  // The field of these cases is, by rows: Ground, Grass, Invisible; PayCell, Ground, Grass; Gold,
  // Grass, Ground. Several cases begin with the good group 1,1,0,2,0, an Inanimate element of rank
  // 2 on (1, 1), so a count of 1 there shows that a bad group is skipped by itself without undoing
  // the one before it.
  const Case cases[] = {
      {"1,1,0,2,", 0},                // four pieces and the empty one after the comma
      {"1,1,0,2,0", 1},               // cut before its last comma: the last piece is a value
      {"1,1,0,2,0,5,5,1,1,0,", 1},    // no cell (5, 5)
      {"1,1,0,2,0,2,2,1,1", 1},       // a trailing group of four pieces
      {"1,1,0,2,0,0,1,1,1,0,", 1},    // (0, 1) is the pay cell
      {"1,1,0,2,0,2,0,1,1,0,", 1},    // (2, 0) is being bought (Invisible)
      {"0,2,0,1,0,", 1},              // (0, 2) is Gold: an element may stand there
      {"1,1,0,2,0,1,1,1,5,0,", 1},    // a second element for (1, 1)
      {"1,1,2,2,0,2,1,0,1,9,", 0},    // no family 2, no box 9
      {"x,y,0,2,0,", 1},              // no numbers: (0, 0), rank 2
      {"-1,0,0,2,0,0,-1,0,2,0,", 0},  // outside the rows
  };
  for (const Case& c : cases) {
    PersistenceScene game(Stored{
        {"field_rows", "3,3,3,"}, {"field_types", "0,1,4,3,0,1,2,1,0,"}, {"elements", c.elements}});
    game.saveLoad->Load();
    EXPECT_EQ(game.ActiveElements(), c.loaded) << c.elements;
  }
}

// The stored list is matched to the catalogue by position. "[7]" reaches the first family, so Life
// keeps the 4 it had; in "[3,5,9]" the 9 has no family and is dropped.
TEST(SaveLoadLoadTest, UnlocksApplyOverTheCommonPartAndAreLogged) {
  PersistenceScene game(Stored{{"max_unlocked", "[7]"}});
  game.catalogue->GetData(ElementType::Life)->maxUnlocked = 4;
  testing::internal::CaptureStdout();
  game.saveLoad->Load();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(game.catalogue->GetMaxUnlocked(ElementType::Inanimate), 7);
  EXPECT_EQ(game.catalogue->GetMaxUnlocked(ElementType::Life), 4);
  EXPECT_EQ(game.saveLoad->maxUnlocked, (std::vector<int32_t>{7}));
  EXPECT_NE(out.find("elementDataManager.data[i].maxUnlocked : 7\n"), std::string::npos) << out;

  PersistenceScene longer(Stored{{"max_unlocked", "[3,5,9]"}});
  longer.saveLoad->Load();
  EXPECT_EQ(longer.catalogue->GetMaxUnlocked(ElementType::Inanimate), 3);
  EXPECT_EQ(longer.catalogue->GetMaxUnlocked(ElementType::Life), 5);
}

TEST(SaveLoadLoadTest, PurchasesApplyOverTheCommonPartOfTheRegistry) {
  PersistenceScene game(Stored{{"element_purchases", "[[0,4],[1,2,3],[9,9]]"}});
  game.saveLoad->Load();
  const auto& registry = game.shop->elementsPurchaseRegistry;
  // The registry keeps the catalogue's shape although the text has another: [0,4] sets ranks 0 and
  // 1 of Inanimate and leaves rank 2 at 0, [1,2,3] sets three ranks of Life, and [9,9] has no
  // family to go to.
  ASSERT_EQ(registry.size(), game.catalogue->data.size());
  EXPECT_EQ(registry[0].size(), game.catalogue->data[0].elements.size());
  EXPECT_EQ(game.shop->GetElementPurchaseCount({ElementType::Inanimate, 1}), 4);
  EXPECT_EQ(game.shop->GetElementPurchaseCount({ElementType::Inanimate, 2}), 0);
  EXPECT_EQ(game.shop->GetElementPurchaseCount({ElementType::Life, 2}), 3);
  EXPECT_EQ(game.shop->GetElementPurchaseCount({ElementType::Life, 3}), 0);
}

TEST(SaveLoadLoadTest, ExperienceIsReadInsideAGuardAndRepaired) {
  struct Case {
    const char* stored;
    int32_t level;
    float experience;
  };
  // Level 0 is raised to 1 and experience -3 to 0. A level stored as text fails the reading as a
  // whole, so the valid 3 beside it is lost as well. The pair 12 and 44.8 comes through exactly,
  // hence the comparison without a tolerance.
  const Case cases[] = {
      {"not json", 1, 0.0f},
      {R"({"level":0,"experience":-3})", 1, 0.0f},
      {R"({"level":"9","experience":3})", 1, 0.0f},
      {R"({"level":12,"experience":44.8})", 12, 44.8f},
      {"", 1, 0.0f},
  };
  for (const Case& c : cases) {
    PersistenceScene game(Stored{{"experience", c.stored}});
    game.saveLoad->Load();
    EXPECT_EQ(game.experience->Level(), c.level) << c.stored;
    EXPECT_EQ(game.experience->Experience(), c.experience) << c.stored;
  }
}

TEST(SaveLoadLoadTest, CoinsThatAreNoNumberOrNegativeLeaveNoCoins) {
  struct Case {
    const char* stored;
    double coins;
    const char* storedAfter;
  };
  // Setting coins stores them, so "abc", read as 0, is replaced in the store. That differs from a
  // balance, whose damaged text stays until a real value arrives. The two valid texts already have
  // the form the store writes and come back unchanged.
  const Case cases[] = {
      {"abc", 0.0, "0"},  // 0 is set, and stored
      {"-5", 0.0, "-5"},  // ignored by the coins manager: nothing is set or stored
      {"12.5", 12.5, "12.5"},
      {"1E+20", 1e20, "1E+20"},
  };
  for (const Case& c : cases) {
    PersistenceScene game(Stored{{"coins", c.stored}});
    game.saveLoad->Load();
    EXPECT_EQ(game.coins->Coins(), c.coins) << c.stored;
    EXPECT_EQ(game.Text("coins"), c.storedAfter) << c.stored;
  }
}

TEST(SaveLoadLoadTest, SwitchesMultiplierAndCounterComeBack) {
  struct Case {
    Stored stored;
    bool sound;
    bool vibration;
  };
  // A stored 1 is on, and 2 is off just like 0. Missing keys fall back to sound on and vibration
  // off.
  const Case cases[] = {
      {{}, true, false},
      {{{"option_sound", int32_t{2}}}, false, false},
      {{{"option_sound", int32_t{0}}, {"option_vibration", int32_t{1}}}, false, true},
      {{{"option_vibration", int32_t{2}}}, true, false},
      {{{"option_sound", "1"}}, true, false},  // a text where a number belongs counts as missing
  };
  for (const Case& c : cases) {
    PersistenceScene game(c.stored);
    game.saveLoad->Load();
    EXPECT_EQ(game.audio->enabled, c.sound);
    EXPECT_EQ(game.vibration->enabled, c.vibration);
  }

  PersistenceScene game(Stored{{"multiplier", int32_t{3}}, {"chest_counter", int32_t{11}}});
  game.saveLoad->Load();
  EXPECT_EQ(game.boosts->ConstantMultiplier(), 3);
  EXPECT_EQ(game.gameManager->ChestCounter(), 11);
}

TEST(SaveLoadLoadTest, AStoredFieldMarksTheTutorialCompleteEvenIfItWasNot) {
  // A field that loads sets the flag to 1 over the stored 0, whereas building a new field sets it
  // to 0.
  PersistenceScene game(Stored{{"field_rows", "3,3,3,"}, {"tutorial_complete", int32_t{0}}});
  game.saveLoad->Load();
  EXPECT_EQ(game.app.store().GetInt("tutorial_complete", -1), 1);
}

// Where no rule says what a malformed value means, that one value counts as missing, one line
// names its key, the rest loads, and the damaged text stays until a real value replaces it.
TEST(SaveLoadLoadTest, AMalformedValueIsSkippedAloneAndNotRepaired) {
  PersistenceScene game(Stored{{"last_save_time", "soon"},
                               {"field_rows", "3,3,3,"},
                               {"Inanimate", "12,5"},
                               {"Life", "80"},
                               {"max_unlocked", "[1,"},
                               {"element_purchases", "{"},
                               {"coins", "5"},
                               {"chest_counter", int32_t{3}}});
  // The 6 makes the reset visible: with unreadable unlocks the family goes to -1 instead of
  // keeping what the scene held.
  game.catalogue->GetData(ElementType::Inanimate)->maxUnlocked = 6;
  EventLog log(*game.bus, {GameEvent::LOADNIG_COMPLETED});
  testing::internal::CaptureStderr();
  game.saveLoad->Load();
  const std::string errors = testing::internal::GetCapturedStderr();

  // The whole output is compared, so the order of the lines counts too: time, balance, unlocks,
  // purchases. Values that were read, such as Life, leave no line.
  EXPECT_EQ(errors,
            "save: unreadable \"last_save_time\", counted as now\n"
            "save: unreadable \"Inanimate\", the balance is not loaded\n"
            "save: unreadable \"max_unlocked\", nothing counts as unlocked\n"
            "save: unreadable \"element_purchases\", no purchases are loaded\n");
  EXPECT_EQ(game.resources->GetResourceValue(ElementType::Inanimate), 0.0);
  EXPECT_EQ(game.resources->GetResourceValue(ElementType::Life), 80.0);
  EXPECT_EQ(game.catalogue->GetMaxUnlocked(ElementType::Inanimate), -1);
  EXPECT_EQ(game.shop->GetElementPurchaseCount({ElementType::Inanimate, 1}), 0);
  EXPECT_EQ(game.coins->Coins(), 5.0);
  EXPECT_EQ(game.gameManager->ChestCounter(), 3);
  EXPECT_EQ(game.field->GetNumberOfCells(), 9);
  EXPECT_EQ(log.Count(GameEvent::LOADNIG_COMPLETED), 1);

  EXPECT_EQ(game.Text("Inanimate"), "12,5");
  EXPECT_EQ(game.Text("max_unlocked"), "[1,");
  EXPECT_EQ(game.Text("element_purchases"), "{");
  // The violet balance was stored back, and with it the time of the load.
  EXPECT_EQ(game.Text("last_save_time"), kNewYearPacked);

  // The first real value replaces the damaged text.
  game.resources->AddResourceValue(ElementType::Inanimate, 2.5);
  EXPECT_EQ(game.Text("Inanimate"), "2.5");
}

TEST(SaveLoadLoadTest, TheStoredSaveTimeIsKeptWhenReadable) {
  const int64_t earlier = PackedDate::Pack(kNewYear - 3600s);
  PersistenceScene game(Stored{{"last_save_time", PackedDate::ToText(earlier)}});
  // LoadLastSaveTime is called by itself, since a whole Load stores balances and with them the
  // time of the load, which would replace the text under test. The time one hour back is kept as
  // it is, while "0" counts as no time and gives way to the clock's present moment.
  game.saveLoad->LoadLastSaveTime();
  EXPECT_EQ(game.saveLoad->lastSaveTime, earlier);
  game.app.store().SetString("last_save_time", "0");
  game.saveLoad->LoadLastSaveTime();
  EXPECT_EQ(game.saveLoad->lastSaveTime, PackedDate::Pack(kNewYear));
}

}  // namespace
