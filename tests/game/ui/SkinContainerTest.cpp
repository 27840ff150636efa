/*
 * Checks how a skin file becomes a SkinContainer and how faulty ones are turned away.
 * ParseSkinContainer takes the JSON text with a file name for its messages, and LoadSkinContainer
 * finds the file by edition name and also compares the edition written inside. Both return false
 * with a single line in error when they refuse. The failure table alters copies of one valid
 * document, raw texts cover faults that a parsed document cannot hold, and the last tests load the
 * two editions from the asset folder.
 */
#include "game/ui/SkinContainer.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/services/Resources.h"

using namespace game;

namespace {

using Json = nlohmann::json;

// The folder is fixed at compile time through MERGEGAME_ASSET_DIR, so these tests need the assets
// at the path the build was given.
engine::Resources Assets() {
  return engine::Resources({MERGEGAME_ASSET_DIR});
}

// A missing file is recorded as a failure and replaced by an empty object, so the caller goes on
// to its own checks and the parser is not handed an empty text. Text that is present but malformed
// makes Json::parse throw.
Json LoadAssetJson(const std::string& name) {
  const auto text = Assets().LoadText(name);
  EXPECT_TRUE(text.has_value()) << name;
  return Json::parse(text.value_or("{}"));
}

// A valid skin with a short ladder per family, the base of the failure table.
Json ValidSkin() {
  // The failure table refers to these ranks by index and key, for example Water at
  // Inanimate.elements[1], so reordering them changes the expected messages. The empty waterTile
  // and emptySprite are deliberate: those two may be empty, while groundTile may not.
  return Json::parse(R"({
    "edition": "lumenta", "palette": "dawn_meadow",
    "cellSize": {"x": 1, "y": 1}, "tileAnchor": {"x": 0.5, "y": 0.5},
    "chestSprite": "chest", "bonusChestSprite": "bonus_chest", "boxSprite": "box",
    "crossPromoChestSprite": "cross_promo_chest",
    "shallowTile": "tile_shallow", "groundTile": "tile_ground", "grassTile": "tile_grass",
    "goldTile": "tile_gold", "waterTile": "", "selectionTile": "tile_selection",
    "similarHighlightTile": "tile_highlight", "addCellTile": "tile_add_cell",
    "invisibleCellTile": "tile_invisible", "emptySprite": "",
    "colliderSizeX": 0, "colliderSizeY": 1.5, "fieldsY": -2,
    "Inanimate": {"elements": [{"key": "Spark", "sprite": "✨"}, {"key": "Water", "sprite": "💧"},
                               {"key": "Cloud", "sprite": "⛅"}]},
    "Life": {"elements": [{"key": "Seed", "sprite": "🌰"}, {"key": "Sprout", "sprite": "🌱"},
                          {"key": "Weeds", "sprite": "🌿"}, {"key": "Tulip", "sprite": "🌷"}]}
  })");
}

TEST(SkinContainerTest, ReadsEveryFieldOfAValidSkin) {
  SkinContainer c;
  std::string error;
  ASSERT_TRUE(ParseSkinContainer(ValidSkin().dump(), "skins/t.json", c, error)) << error;
  EXPECT_EQ(c.edition, SKINS::LUMENTA);
  EXPECT_EQ(c.cellSize, (engine::Vector2{1.0f, 1.0f}));
  EXPECT_EQ(c.tileAnchor, (engine::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(c.bonusChestSprite, "bonus_chest");
  EXPECT_EQ(c.waterTile, "");
  EXPECT_FLOAT_EQ(c.colliderSizeX, 0.0f);
  EXPECT_FLOAT_EQ(c.colliderSizeY, 1.5f);
  EXPECT_FLOAT_EQ(c.fieldsY, -2.0f);
  ASSERT_EQ(c.data.size(), 2u);
  EXPECT_EQ(c.data[0].type, ElementType::Inanimate);
  EXPECT_EQ(c.data[1].type, ElementType::Life);
  // This value does not come from the file, where maxUnlocked is refused as an unknown field; -1
  // is what a freshly read family starts with.
  EXPECT_EQ(c.data[1].maxUnlocked, -1);
  ASSERT_EQ(c.data[1].elements.size(), 4u);
  EXPECT_EQ(c.data[1].elements[2], (ElementDataItem{"Weeds", "🌿"}));
}

// One way to spoil the valid skin: change edits a copy of it, and message is the complaint
// expected for that edit alone.
struct Broken {
  const char* name;
  std::function<void(Json&)> change;
  const char* message;  // the whole line after "skin: skins/t.json: "
};

// A complaint gives the path to the field and then the rule it breaks, so a cell height of 0 reads
// "cellSize.y: must be greater than 0". Keys must be unique over both families, and a duplicate
// also names the place of the first use: renaming the fourth Life rank to Water points back to
// Inanimate.elements[1].
TEST(SkinContainerTest, RefusesAFaultySkinInOneLineNamingFileAndField) {
  const Broken cases[] = {
      {"missing family", [](Json& j) { j.erase("Life"); }, "Life: is missing"},
      {"empty ladder", [](Json& j) { j["Life"]["elements"] = Json::array(); },
       "Life.elements: must hold at least one rank"},
      {"ladder not a list", [](Json& j) { j["Inanimate"]["elements"] = "Spark"; },
       "Inanimate.elements: must be a list of ranks"},
      {"duplicate key within a family",
       [](Json& j) { j["Inanimate"]["elements"][2]["key"] = "Spark"; },
       "Inanimate.elements[2].key: duplicate key \"Spark\" (first at Inanimate.elements[0])"},
      {"duplicate key across families", [](Json& j) { j["Life"]["elements"][3]["key"] = "Water"; },
       "Life.elements[3].key: duplicate key \"Water\" (first at Inanimate.elements[1])"},
      {"key not one CamelCase word", [](Json& j) { j["Life"]["elements"][0]["key"] = "big seed"; },
       "Life.elements[0].key: \"big seed\" is not one CamelCase word"},
      {"sprite with a space", [](Json& j) { j["Life"]["elements"][1]["sprite"] = "🌱 🌱"; },
       "Life.elements[1].sprite: must be one glyph without spaces"},
      {"empty sprite", [](Json& j) { j["Life"]["elements"][1]["sprite"] = ""; },
       "Life.elements[1].sprite: must not be empty"},
      {"rank missing its sprite", [](Json& j) { j["Life"]["elements"][1].erase("sprite"); },
       "Life.elements[1].sprite: is missing"},
      {"rank of wrong type", [](Json& j) { j["Life"]["elements"][1] = "Sprout"; },
       "Life.elements[1]: must be an object"},
      {"wrong type of a number", [](Json& j) { j["cellSize"]["x"] = "1"; },
       "cellSize.x: must be a number"},
      {"wrong type of a name", [](Json& j) { j["boxSprite"] = 3; }, "boxSprite: must be a string"},
      {"wrong type of a family", [](Json& j) { j["Life"] = Json::array(); },
       "Life: must be an object"},
      {"empty required art", [](Json& j) { j["groundTile"] = ""; },
       "groundTile: must not be empty"},
      {"zero cell size", [](Json& j) { j["cellSize"]["y"] = 0; },
       "cellSize.y: must be greater than 0"},
      {"anchor outside the cell", [](Json& j) { j["tileAnchor"]["x"] = 1.5; },
       "tileAnchor.x: must be between 0 and 1"},
      {"negative collider", [](Json& j) { j["colliderSizeY"] = -1; },
       "colliderSizeY: must not be negative"},
      {"missing field", [](Json& j) { j.erase("fieldsY"); }, "fieldsY: is missing"},
      {"unknown edition name", [](Json& j) { j["edition"] = "atlantis"; },
       "edition: unknown edition \"atlantis\" (lumenta or brimvale)"},
      {"unknown field", [](Json& j) { j["colour"] = "red"; }, "colour: unknown field"},
      {"unknown field of a rank", [](Json& j) { j["Life"]["elements"][0]["price"] = 3; },
       "Life.elements[0].price: unknown field"},
      {"unknown field of a family", [](Json& j) { j["Life"]["maxUnlocked"] = 3; },
       "Life.maxUnlocked: unknown field"},
      {"unknown field of a pair", [](Json& j) { j["cellSize"]["z"] = 0; },
       "cellSize.z: unknown field"},
  };
  for (const Broken& b : cases) {
    // A fresh copy for each row, so that an edit does not carry over and the message can be traced
    // to one fault.
    Json doc = ValidSkin();
    b.change(doc);
    SkinContainer c;
    // A marker that differs from the palette in the document, dawn_meadow. If the parser filled
    // the container before finding the fault, the marker would be gone; a refused skin must leave
    // the caller's container as it was.
    c.palette = "untouched";
    std::string error;
    EXPECT_FALSE(ParseSkinContainer(doc.dump(), "skins/t.json", c, error)) << b.name;
    EXPECT_EQ(error, std::string("skin: skins/t.json: ") + b.message) << b.name;
    EXPECT_EQ(c.palette, "untouched") << b.name;
  }
}

// These are raw texts because a Json object cannot hold the same key twice, so altering ValidSkin
// could not produce the fault. The documents also lack nearly all required fields, yet the
// duplicate is what gets reported, so that check comes first. The nested case shows that the path
// counts array positions: the repeated e sits in the second entry of d, hence c.d[1].e.
TEST(SkinContainerTest, RefusesDuplicateJsonKeysAndBrokenText) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"edition": "lumenta", "edition": "brimvale"})", "edition: duplicate JSON key"},
      {R"({"cellSize": {"x": 1, "y": 1, "x": 2}})", "cellSize.x: duplicate JSON key"},
      {R"({"Life": {"elements": [{"key": "A", "sprite": "a"},
                                 {"key": "B", "sprite": "b", "key": "C"}]}})",
       "Life.elements[1].key: duplicate JSON key"},
      {R"({"a": [[1, 2], {"b": 1}], "c": {"d": [0, {"e": 1, "e": 2}]}})",
       "c.d[1].e: duplicate JSON key"},
      {R"({"edition": )", "is not valid JSON"},
      {R"([1, 2])", "must hold one JSON object"},
  };
  for (const auto& [text, message] : cases) {
    SkinContainer c;
    std::string error;
    EXPECT_FALSE(ParseSkinContainer(text, "skins/t.json", c, error)) << text;
    EXPECT_EQ(error, "skin: skins/t.json: " + message) << text;
  }
}

// Three refusals at three stages: a name that is no edition fails before a file is named, a known
// edition without a file fails on reading, and a readable file fails when its own edition
// contradicts the one asked for.
TEST(SkinContainerTest, LoadingRefusesAnUnknownEditionAMissingFileAndAMismatch) {
  // The process id keeps test runs at the same time from sharing, and deleting, one another's
  // folder.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("skin_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "skins");
  Json wrong = ValidSkin();  // says lumenta
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete before it is loaded.
  std::ofstream(root / "skins" / "brimvale.json") << wrong.dump();
  const engine::Resources resources({root});
  const std::pair<const char*, std::string> cases[] = {
      {"atlantis", "skin: unknown edition \"atlantis\" (lumenta or brimvale)"},
      {"lumenta", "skin: cannot read skins/lumenta.json"},
      {"brimvale",
       "skin: skins/brimvale.json: edition: \"lumenta\" but the file is the skin of "
       "\"brimvale\""},
  };
  for (const auto& [edition, message] : cases) {
    SkinContainer c;
    std::string error;
    EXPECT_FALSE(LoadSkinContainer(resources, edition, c, error)) << edition;
    EXPECT_EQ(error, message);
  }
  std::filesystem::remove_all(root);
}

// One emoji code point of the kinds the emoji font draws on its own: no variation selector, no
// joiner, no skin tone, no flag.
bool IsSingleEmoji(const std::string& s, char32_t& codePoint) {
  // Decodes UTF-8 by hand, through unsigned char because plain char may be signed. The string must
  // be exactly as long as one sequence, so a trailing joiner or selector makes it fail. The bytes
  // E2 9B 85 give 0x2000 + 0x6C0 + 5 = 0x26C5. For other lengths codePoint keeps the caller's
  // value, so it must be initialised.
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  int length = 0;
  if (s.size() == 3 && (p[0] & 0xF0) == 0xE0) {
    codePoint = static_cast<char32_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    length = 3;
  } else if (s.size() == 4 && (p[0] & 0xF8) == 0xF0) {
    codePoint = static_cast<char32_t>(((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) |
                                      ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
    length = 4;
  }
  // The first range holds the regional indicators that pair up into flags, the second the skin
  // tone modifiers. Both are four-byte code points that would otherwise pass.
  const bool flagOrTone = (codePoint >= 0x1F1E6 && codePoint <= 0x1F1FF) ||
                          (codePoint >= 0x1F3FB && codePoint <= 0x1F3FF);
  return length != 0 && codePoint >= 0x2300 && !flagOrTone;
}

// The parameter is the edition name as LoadSkinContainer expects it.
class ShippedSkinTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSkinTest, LoadsWithLongLaddersSingleEmojiAndAnEnglishNameForEveryKey) {
  SkinContainer c;
  std::string error;
  ASSERT_TRUE(LoadSkinContainer(Assets(), GetParam(), c, error)) << error;
  const Json english = LoadAssetJson("i18n/English.json");
  ASSERT_EQ(c.data.size(), 2u);
  // Shared by both families, so a picture may appear once in the whole edition and not just once
  // per ladder.
  std::set<std::string> sprites;
  for (const ElementData& family : c.data) {
    // Rank 21 is the deepest threshold the income and chest rules look at.
    EXPECT_GE(family.elements.size(), 30u);
    for (const ElementDataItem& item : family.elements) {
      char32_t codePoint = 0;
      EXPECT_TRUE(IsSingleEmoji(item.sprite, codePoint)) << item.key << " " << item.sprite;
      EXPECT_TRUE(sprites.insert(item.sprite).second) << "picture used twice: " << item.sprite;
      // Has to be fatal: english is const, and looking up an absent key on a const Json with [] is
      // undefined, so the next check must not be reached without the key.
      ASSERT_TRUE(english.contains(item.key)) << "no English name for " << item.key;
      EXPECT_TRUE(english[item.key].is_string() && !english[item.key].get<std::string>().empty())
          << item.key;
    }
  }
}

// Runs the parameterised test once per edition, under the prefix Editions. An edition added to the
// game needs its name here to be covered.
INSTANTIATE_TEST_SUITE_P(Editions, ShippedSkinTest, ::testing::Values("lumenta", "brimvale"));

// A plain TEST, so it has no parameter and names its edition itself. The keys of both families go
// into one set, since the check does not care which ladder holds them.
TEST(ShippedSkinTest, TheDefaultEditionHasTheKeysTheGameTalksAbout) {
  SkinContainer c;
  std::string error;
  ASSERT_TRUE(LoadSkinContainer(Assets(), "lumenta", c, error)) << error;
  std::set<std::string> keys;
  for (const ElementData& family : c.data) {
    for (const ElementDataItem& item : family.elements) {
      keys.insert(item.key);
    }
  }
  for (const char* key : {"Lava", "Rain", "Water", "Cloud", "Weeds"}) {
    EXPECT_TRUE(keys.count(key)) << key;
  }
}

// Palettes must carry the name of their edition, and the lowest rank of either family must differ
// between the two, so a file copied from the other edition would be noticed.
TEST(ShippedSkinTest, TheTwoEditionsLookDifferent) {
  SkinContainer lumenta;
  SkinContainer brimvale;
  std::string error;
  ASSERT_TRUE(LoadSkinContainer(Assets(), "lumenta", lumenta, error)) << error;
  ASSERT_TRUE(LoadSkinContainer(Assets(), "brimvale", brimvale, error)) << error;
  EXPECT_EQ(brimvale.edition, SKINS::BRIMVALE);
  // The art is painted per palette, so the same tile names look different in each edition.
  EXPECT_EQ(lumenta.palette, "lumenta");
  EXPECT_EQ(brimvale.palette, "brimvale");
  EXPECT_NE(lumenta.data[0].elements[0].key, brimvale.data[0].elements[0].key);
  EXPECT_NE(lumenta.data[1].elements[0].key, brimvale.data[1].elements[0].key);
}

}  // namespace
