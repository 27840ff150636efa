#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../economy/EventLog.h"
#include "PersistenceScene.h"
#include "game/core/PackedDate.h"
#include "game/persistence/DoubleText.h"

using namespace game;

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

std::string Shown(const engine::StoreValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  return text ? '"' + *text + '"' : std::to_string(std::get<int32_t>(value));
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
  EXPECT_EQ(game.catalogue->GetMaxUnlocked(ElementType::Inanimate), -1);
  EXPECT_EQ(game.catalogue->GetMaxUnlocked(ElementType::Life), -1);
  EXPECT_EQ(game.shop->GetElementPurchaseCount({ElementType::Life, 3}), 0);
  EXPECT_EQ(game.coins->Coins(), 0.0);
  EXPECT_EQ(game.boosts->ConstantMultiplier(), 0);
  EXPECT_TRUE(game.audio->enabled);
  EXPECT_FALSE(game.vibration->enabled);
  EXPECT_EQ(game.gameManager->ChestCounter(), 0);
  EXPECT_EQ(game.saveLoad->lastSaveTime, PackedDate::Pack(kNewYear));
  EXPECT_EQ(log.events,
            (std::vector<GameEvent>{GameEvent::EMPTY_LEVEL_BUILT, GameEvent::EXPERIENCE_ADDED,
                                    GameEvent::COINS_VALUE_CHANGED, GameEvent::MULTIPLIER_CHANGED,
                                    GameEvent::LOADNIG_COMPLETED}));

  // The setters wrote their values straight back, and the new field is stored at once: the
  // elements of the first lessons have a stored field to stand on, whenever the game ends.
  const Stored stored = game.Store();
  EXPECT_EQ(stored.at("Inanimate"), engine::StoreValue("0"));
  EXPECT_EQ(stored.at("Life"), engine::StoreValue("0"));
  EXPECT_EQ(stored.at("experience"), engine::StoreValue(R"({"level":1,"experience":0.0})"));
  EXPECT_EQ(stored.at("coins"), engine::StoreValue("0"));
  EXPECT_EQ(stored.at("multiplier"), engine::StoreValue(int32_t{0}));
  EXPECT_EQ(stored.at("last_save_time"), engine::StoreValue(kNewYearPacked));
  EXPECT_EQ(stored.at("field_rows"), engine::StoreValue("3,3,3,"));
  EXPECT_EQ(stored.at("field_types"), engine::StoreValue("0,1,0,1,0,1,0,1,0,"));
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
  const Case cases[] = {
      {"x,2,", "1,1,", {{}, {S, S}}},           // a row count that is no number is 0
      {"3,", "1,", {{S, G, G}}},                // a short type list leaves Ground
      {"2,2,", "1,x,9,-1,", {{S, G}, {G, G}}},  // no number or no kind of cell: Ground
      {"1,1", "2,2,", {{CellType::Gold}}},      // the piece after the last comma is no row
      {"-3,2,", "4,1,", {{}, {CellType::Invisible, S}}},
  };
  for (const Case& c : cases) {
    PersistenceScene game(Stored{{"field_rows", c.rows}, {"field_types", c.types}});
    testing::internal::CaptureStderr();
    game.saveLoad->Load();
    // Lenient pieces are the list's own rule, not damage: nothing is said or kept aside.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.rows << " / " << c.types;
    EXPECT_EQ(Types(*game.field), c.field) << c.rows << " / " << c.types;
    EXPECT_EQ(game.Text("field_rows"), c.rows);  // nothing is written back
    EXPECT_FALSE(game.app.store().HasKey("field_rows.unreadable"));
  }
}

// A text without a single comma holds no row; a field without rows could never grow or take an
// element, so it is built anew, and the stored text is kept aside before the new field is stored.
TEST(SaveLoadLoadTest, RowsWithoutAnyRowBuildANewField) {
  PersistenceScene game(Stored{{"field_rows", "3"}});
  testing::internal::CaptureStderr();
  game.saveLoad->Load();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors,
            "save: unreadable \"field_rows\" \"3\" (no row), kept as \"field_rows.unreadable\"; a "
            "new field is built\n");
  EXPECT_EQ(game.field->GetNumberOfCells(), 9);
  EXPECT_EQ(game.app.store().GetInt("tutorial_complete", -1), 0);
  EXPECT_EQ(game.Text("field_rows"), "3,3,3,");
  EXPECT_EQ(game.Text("field_rows.unreadable"), "3");
}

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  text.reserve(piece.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

// A field the game could never have grown (it grows one cell at a time, towards a square) is
// text it never wrote. Building it would take the memory and every frame's time there is, and a
// part of it would be no field the player had: it is refused whole, kept aside with its types
// and elements, and a new field is built.
TEST(SaveLoadLoadTest, AFieldBeyondTheLargestIsRefusedWholeAndKept) {
  struct Case {
    const char* name;
    engine::StoreValue rows;
    const char* why;
  };
  const Case cases[] = {
      {"ten megabytes of one-cell rows", Repeated("1,", 5'000'000),
       "(more than 128 rows, more than the game grows)"},
      {"one row too many", Repeated("1,", 129), "(more than 128 rows"},
      {"one cell too many in a row", std::string("3,129,3,"), "(a row longer than 128 cells"},
      {"a damaged count", std::string("3,2000000000,2000000000,"), "(a row longer than 128"},
      {"a number where text belongs", int32_t{3}, "(a number where text belongs)"},
  };
  for (const Case& c : cases) {
    const Stored stored{{"field_rows", c.rows},
                        {"field_types", std::string("1,1,3,")},
                        {"elements", std::string("0,0,0,2,0,")}};
    PersistenceScene game(stored);
    testing::internal::CaptureStderr();
    game.saveLoad->Load();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(errors.starts_with("save: unreadable \"field_rows\" ")) << c.name << ": " << errors;
    EXPECT_NE(errors.find(c.why), std::string::npos) << c.name << ": " << errors;
    EXPECT_TRUE(
        errors.ends_with(", kept as \"field_rows.unreadable\", \"field_types.unreadable\", "
                         "\"elements.unreadable\"; a new field is built\n"))
        << c.name << ": " << errors;
    EXPECT_LT(errors.size(), 400u) << c.name << ": the line quotes a few bytes, not the field";
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.name;

    EXPECT_EQ(Types(*game.field),
              (std::vector<std::vector<CellType>>{{G, S, G}, {S, G, S}, {G, S, G}}))
        << c.name;
    EXPECT_EQ(game.app.store().GetInt("tutorial_complete", -1), 0) << c.name;
    // The new field is stored over the old one at the first store; the old one stays aside.
    game.saveLoad->Save();
    const Stored after = game.Store();
    EXPECT_EQ(after.at("field_rows"), engine::StoreValue("3,3,3,")) << c.name;
    for (const char* key : {"field_rows", "field_types", "elements"}) {
      EXPECT_TRUE(after.at(std::string(key) + ".unreadable") == stored.at(key))
          << c.name << ": " << key;
    }
  }
}

// The largest field the game may hold loads as it is, without a word.
TEST(SaveLoadLoadTest, TheLargestFieldLoadsWhole) {
  PersistenceScene game(Stored{{"field_rows", Repeated("128,", 128)}});
  testing::internal::CaptureStderr();
  game.saveLoad->Load();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(game.field->GetNumberOfCells(), 128 * 128);
  EXPECT_EQ(game.field->GetRowLength(127), 128);
  EXPECT_EQ(game.app.store().GetInt("tutorial_complete", -1), 1);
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

// A stored field belongs to a player past the first lessons, unless the store says they are
// under way: a 0 stored with the field stays 0, so the lessons start again. A store without the
// key (from before it existed) is past them; a damaged value is read as the loader's rules say
// and kept aside.
TEST(SaveLoadLoadTest, AStoredFieldKeepsTheLessonsUnderWayAndCompletesAnythingElse) {
  struct Case {
    const char* name;
    std::optional<engine::StoreValue> stored;
    int32_t loaded;
    bool keptAside;
  };
  const Case cases[] = {
      {"missing", std::nullopt, 1, false}, {"under_way", int32_t{0}, 0, false},
      {"complete", int32_t{1}, 1, false},  {"text", std::string("0"), 1, true},
      {"above", int32_t{7}, 1, true},      {"below", int32_t{-2}, 0, true},
  };
  for (const Case& c : cases) {
    Stored stored{{"field_rows", "3,3,3,"}};
    if (c.stored) {
      stored.emplace("tutorial_complete", *c.stored);
    }
    PersistenceScene game(stored);
    EventLog log(*game.bus, {GameEvent::EMPTY_LEVEL_BUILT});
    testing::internal::CaptureStderr();
    game.saveLoad->Load();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.app.store().GetInt("tutorial_complete", -1), c.loaded) << c.name;
    EXPECT_EQ(game.app.store().HasKey("tutorial_complete.unreadable"), c.keptAside) << c.name;
    EXPECT_EQ(errors.empty(), !c.keptAside) << c.name << ": " << errors;
    EXPECT_TRUE(log.events.empty()) << c.name;  // the stored field is loaded, not built
  }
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
  game.catalogue->GetData(ElementType::Inanimate)->maxUnlocked = 6;
  EventLog log(*game.bus, {GameEvent::LOADNIG_COMPLETED});
  testing::internal::CaptureStderr();
  game.saveLoad->Load();
  const std::string errors = testing::internal::GetCapturedStderr();

  EXPECT_EQ(errors,
            "save: unreadable \"last_save_time\" \"soon\" (not a packed date), kept as "
            "\"last_save_time.unreadable\"; counted as now\n"
            "save: unreadable \"Inanimate\" \"12,5\" (not a finite number), kept as "
            "\"Inanimate.unreadable\"; the balance is not loaded\n"
            "save: unreadable \"max_unlocked\" \"[1,\" (not a list of ranks), kept as "
            "\"max_unlocked.unreadable\"; nothing counts as unlocked\n"
            "save: unreadable \"element_purchases\" \"{\" (not a list of counts), kept as "
            "\"element_purchases.unreadable\"; no purchases are loaded\n");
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

  // The first real value replaces the damaged text, which stays recoverable aside.
  game.resources->AddResourceValue(ElementType::Inanimate, 2.5);
  EXPECT_EQ(game.Text("Inanimate"), "2.5");
  EXPECT_EQ(game.Text("Inanimate.unreadable"), "12,5");
  EXPECT_EQ(game.Text("last_save_time.unreadable"), "soon");
  EXPECT_EQ(game.Text("max_unlocked.unreadable"), "[1,");
  EXPECT_EQ(game.Text("element_purchases.unreadable"), "{");
}

// The state a load leaves, in one line, so a case can name the part it is about.
std::string Loaded(PersistenceScene& game) {
  std::ostringstream out;
  out << "Inanimate="
      << DoubleText::Format(game.resources->GetResourceValue(ElementType::Inanimate))
      << " Life=" << DoubleText::Format(game.resources->GetResourceValue(ElementType::Life))
      << " coins=" << DoubleText::Format(game.coins->Coins())
      << " level=" << game.experience->Level()
      << " experience=" << DoubleText::Format(game.experience->Experience())
      << " multiplier=" << game.boosts->ConstantMultiplier()
      << " chests=" << game.gameManager->ChestCounter() << " sound=" << game.audio->enabled
      << " vibration=" << game.vibration->enabled
      << " unlocked=" << game.catalogue->GetMaxUnlocked(ElementType::Inanimate)
      << " bonus_chests=" << game.saveLoad->GetCrystalShopBonusChestPurchases();
  return out.str();
}

// A value that is there but cannot be taken as it stands (text that does not read, a value of
// the other kind, a number the game can never have stored) is said in one line with what is
// loaded instead, and kept aside under "<key>.unreadable" before the game stores over it.
TEST(SaveLoadLoadTest, AnUnusableValueIsSaidAndKeptAsideBeforeItIsReplaced) {
  struct Case {
    const char* key;
    engine::StoreValue stored;
    const char* line;                         // after "save: unreadable "<key>" "
    const char* loaded;                       // in Loaded()
    std::optional<engine::StoreValue> after;  // the key after the load; nullopt: as stored
  };
  using V = engine::StoreValue;
  const Case cases[] = {
      {"coins", V("0x10"), R"("0x10" (not a finite number), kept as "coins.unreadable"; read as 0)",
       "coins=0 ", V("0")},
      {"coins", V("1e400"),
       R"("1e400" (not a finite number), kept as "coins.unreadable"; read as 0)", "coins=0 ",
       V("0")},
      {"coins", V(int32_t{16}),
       R"(16 (a number where text belongs), kept as "coins.unreadable"; read as 0)", "coins=0 ",
       V("0")},
      {"coins", V("-5"), R"("-5" (below 0), kept as "coins.unreadable"; read as 0)", "coins=0 ",
       std::nullopt},
      {"Life", V("-1e300"), R"("-1e300" (below 0), kept as "Life.unreadable"; read as 0)",
       "Life=0 ", V("0")},
      {"Inanimate", V("abc"),
       R"("abc" (not a finite number), kept as "Inanimate.unreadable"; the balance is not loaded)",
       "Inanimate=0 ", std::nullopt},
      {"Life", V(int32_t{7}),
       R"(7 (a number where text belongs), kept as "Life.unreadable"; the balance is not loaded)",
       "Life=0 ", std::nullopt},
      {"multiplier", V("abc"),
       R"("abc" (text where a number belongs), kept as "multiplier.unreadable"; read as 0)",
       "multiplier=0 ", V(int32_t{0})},
      {"multiplier", V(int32_t{2147483647}),
       R"(2147483647 (outside 0..1000), kept as "multiplier.unreadable"; read as 1000)",
       "multiplier=1000 ", V(int32_t{1000})},
      {"multiplier", V(int32_t{-3}),
       R"(-3 (outside 0..1000), kept as "multiplier.unreadable"; read as 0)", "multiplier=0 ",
       V(int32_t{0})},
      {"experience", V("abc"),
       R"("abc" (not a level and experience), kept as "experience.unreadable"; level 1 with 0 experience)",
       "level=1 experience=0 ", V(R"({"level":1,"experience":0.0})")},
      {"experience", V(int32_t{3}),
       R"(3 (a number where text belongs), kept as "experience.unreadable"; level 1 with 0 experience)",
       "level=1 experience=0 ", V(R"({"level":1,"experience":0.0})")},
      {"experience", V(R"({"level":2147483647,"experience":5.0})"),
       R"("{"level":2147483647,"experience":5.0}" (outside the level table), kept as "experience.unreadable"; read as level 1677 with 5 experience)",
       "level=1677 experience=5 ", V(R"({"level":1677,"experience":5.0})")},
      // More experience than the level needs would level up the whole table at the next merge.
      {"experience", V(R"({"level":1,"experience":1e30})"),
       R"("{"level":1,"experience":1e30}" (outside the level table), kept as "experience.unreadable"; read as level 1 with 10 experience)",
       "level=1 experience=10 ", V(R"({"level":1,"experience":10.0})")},
      {"last_save_time", V(int32_t{5}),
       R"(5 (a number where text belongs), kept as "last_save_time.unreadable"; counted as now)",
       "", V(kNewYearPacked)},
      {"chest_counter", V("x"),
       R"("x" (text where a number belongs), kept as "chest_counter.unreadable"; read as 0)",
       "chests=0 ", V(int32_t{0})},
      {"chest_counter", V(int32_t{-4}),
       R"(-4 (outside 0..2147483647), kept as "chest_counter.unreadable"; read as 0)", "chests=0 ",
       V(int32_t{0})},
      {"option_sound", V("0"),
       R"("0" (text where a number belongs), kept as "option_sound.unreadable"; read as 1)",
       "sound=1 ", std::nullopt},
      {"max_unlocked", V(int32_t{3}),
       R"(3 (a number where text belongs), kept as "max_unlocked.unreadable"; nothing counts as unlocked)",
       "unlocked=-1 ", std::nullopt},
      {"coin_shop_bonus_chest_purchases", V("2"),
       R"("2" (text where a number belongs), kept as "coin_shop_bonus_chest_purchases.unreadable"; read as 0)",
       "bonus_chests=0", std::nullopt},
      {"coin_shop_bonus_chest_purchases", V(int32_t{-1}),
       R"(-1 (outside 0..2147483647), kept as "coin_shop_bonus_chest_purchases.unreadable"; read as 0)",
       "bonus_chests=0", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.key) + " " + Shown(c.stored);
    PersistenceScene game(Stored{{c.key, c.stored}});
    testing::internal::CaptureStderr();
    game.saveLoad->Load();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "save: unreadable \"" + std::string(c.key) + "\" " + c.line + "\n") << name;
    EXPECT_NE(Loaded(game).find(c.loaded), std::string::npos) << name << ": " << Loaded(game);
    const Stored after = game.Store();
    EXPECT_TRUE(after.at(std::string(c.key) + ".unreadable") == c.stored) << name;
    EXPECT_TRUE(after.at(c.key) == c.after.value_or(c.stored)) << name;
  }
}

// The first unusable value kept is never replaced by a later one, which is only said.
TEST(SaveLoadLoadTest, AValueKeptAsideStaysThere) {
  PersistenceScene game(Stored{{"coins", "abc"}, {"coins.unreadable", "0x10"}});
  testing::internal::CaptureStderr();
  game.saveLoad->Load();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "save: unreadable \"coins\" \"abc\" (not a finite number), not kept: "
            "\"coins.unreadable\" holds an earlier value; read as 0\n");
  EXPECT_EQ(game.Text("coins.unreadable"), "0x10");
  EXPECT_EQ(game.Text("coins"), "0");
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
