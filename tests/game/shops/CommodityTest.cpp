/*
 * Covers how a shop good is read from JSON, how it is named in statistics and how a list of goods
 * is loaded into a catalogue. Parsing is tried on strings held here, mostly one valid text that is
 * damaged one field at a time. Catalogue loading reads the asset directory, going from an
 * edition's config to its list of names and from each name to its file. Failures come back as
 * false with an error text, and a failed catalogue holds nothing.
 */
#include "game/shops/Commodity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/services/Resources.h"
#include "game/core/GameConfig.h"
#include "game/shops/CommodityCatalog.h"

using namespace game;

namespace {

struct StatIdCase {
  CommodityType type;
  double value;
  const char* expected;
};

TEST(CommodityTest, StatIdNamesTheBoostInHoursOrAsAMultiplier) {
  // Warps divide the seconds by 3600 and drop trailing zeros: 7200 gives 2h, and 1000 gives
  // 0.277777777777778h, rounded to 15 significant digits. Advert goods ignore their value and
  // return the argument, here "given".
  const StatIdCase cases[] = {
      {CommodityType::TIMEWARP_FOR_COINS, 7200, "time_skip2h"},
      {CommodityType::TIMEWARP_FOR_COINS, 1800, "time_skip0.5h"},
      {CommodityType::TIMEWARP_FOR_COINS, 5400, "time_skip1.5h"},
      {CommodityType::TIMEWARP_FOR_COINS, 1000, "time_skip0.277777777777778h"},
      {CommodityType::MULTIPLIER_FOR_COINS, 2, "income_multiple_x2"},
      {CommodityType::MULTIPLIER_FOR_COINS, 2.5, "income_multiple_x2.5"},
      {CommodityType::MULTIPLIER_FOR_AD, 3, "given"},
      {CommodityType::BONUS_CHEST_FOR_AD, 0, "given"},
  };
  for (const StatIdCase& c : cases) {
    Commodity commodity;
    commodity.type = c.type;
    commodity.value = c.value;
    EXPECT_EQ(commodity.GetStatID("given"), c.expected) << c.value;
  }
}

const char* const kValid = R"({"type": "TIMEWARP_FOR_COINS", "icon": "warp",
  "title_key": "t", "description_key": "d", "price": 12.5, "value": 3600})";

TEST(CommodityTest, ParsesEveryField) {
  Commodity c;
  std::string error;
  // The name comes from the third argument, not from the JSON, which has no name field.
  ASSERT_TRUE(ParseCommodity(kValid, "config/commodities/warp.json", "warp", c, error)) << error;
  EXPECT_EQ(c.name, "warp");
  EXPECT_EQ(c.type, CommodityType::TIMEWARP_FOR_COINS);
  EXPECT_EQ(c.icon, "warp");
  EXPECT_EQ(c.title_key, "t");
  EXPECT_EQ(c.description_key, "d");
  EXPECT_FLOAT_EQ(c.price, 12.5f);
  EXPECT_DOUBLE_EQ(c.value, 3600.0);
}

struct Broken {
  const char* field;
  nlohmann::json value;  // null: the field is removed
  const char* fragment;
};

TEST(CommodityTest, RefusesAFaultyFileWithOneLineNamingFileAndField) {
  const Broken cases[] = {
      {"type", nullptr, "\"type\" is missing"},
      {"type", "TIMEWARP", "\"type\" must name a commodity kind"},
      {"type", 1, "\"type\" must be a string"},
      {"price", "3", "\"price\" must be a number"},
      {"price", -1, "\"price\" must be at least 0"},
      {"value", 0, "\"value\" must be greater than 0"},
      {"title_key", "", "\"title_key\" must not be empty"},
      {"colour", "red", "\"colour\" is not a commodity field"},
  };
  for (const Broken& b : cases) {
    nlohmann::json doc = nlohmann::json::parse(kValid);
    // A null marks a missing field, so the key is erased; storing the null would leave the key
    // present and test a different fault.
    if (b.value.is_null()) {
      doc.erase(b.field);
    } else {
      doc[b.field] = b.value;
    }
    Commodity c;
    std::string error;
    EXPECT_FALSE(ParseCommodity(doc.dump(), "config/commodities/w.json", "w", c, error)) << b.field;
    // Position 0 means the message starts with the prefix and the path that was passed in.
    EXPECT_EQ(error.find("commodity: config/commodities/w.json: "), 0u) << error;
    EXPECT_NE(error.find(b.fragment), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  Commodity c;
  std::string error;
  EXPECT_FALSE(ParseCommodity("{", "f.json", "f", c, error));
  EXPECT_NE(error.find("f.json: not valid JSON"), std::string::npos) << error;
}

TEST(CommodityTest, AdvertGoodsNeedNoValue) {
  Commodity c;
  std::string error;
  // An empty icon and a value of 0 pass here, while the table above has 0 refused for a time warp.
  // The lower bound on the value thus depends on the type.
  EXPECT_TRUE(ParseCommodity(R"({"type": "BONUS_CHEST_FOR_AD", "icon": "", "title_key": "t",
    "description_key": "d", "price": 0, "value": 0})",
                             "f.json", "f", c, error))
      << error;
}

engine::Resources ShippedAssets() {
  return engine::Resources({std::filesystem::path(MERGEGAME_ASSET_DIR)});
}

// Every edition's list loads, and each edition sells at least one multiplier and one time warp
// for coins and offers both advert goods to the crystal shop.
TEST(CommodityCatalogTest, EveryShippedEditionLoadsItsCommodities) {
  const engine::Resources resources = ShippedAssets();
  for (const char* edition : {"lumenta", "brimvale"}) {
    GameConfig config;
    std::string error;
    const std::string file = std::string("config/") + edition + ".json";
    ASSERT_TRUE(ParseGameConfig(*resources.LoadText(file), file, config, error)) << error;
    CommodityCatalog catalog;
    ASSERT_TRUE(catalog.Load(resources, config.commodities, error)) << error;
    // The size is asserted before element 0 is read, and the first good must match the first
    // listed name.
    ASSERT_EQ(catalog.commodities().size(), config.commodities.size());
    EXPECT_EQ(catalog.commodities()[0].name, config.commodities[0]);
    for (CommodityType type :
         {CommodityType::MULTIPLIER_FOR_COINS, CommodityType::TIMEWARP_FOR_COINS,
          CommodityType::MULTIPLIER_FOR_AD, CommodityType::BONUS_CHEST_FOR_AD}) {
      EXPECT_NE(catalog.Find(type), nullptr) << edition << " " << static_cast<int>(type);
    }
    for (const Commodity& c : catalog.commodities()) {
      if (IsSoldForCoins(c.type)) {
        EXPECT_GT(c.price, 0.0f) << c.name;
      }
    }
  }
}

TEST(CommodityCatalogTest, RefusesMissingOrUnsafeNamesAndListsWithoutCoinGoods) {
  const engine::Resources resources = ShippedAssets();
  struct Case {
    std::vector<std::string> names;
    const char* fragment;
  };
  // In the first row income_x2 comes before the bad name, so the load fails after a good entry.
  // "../lumenta" would lead to an edition config outside the commodities directory and is refused
  // by its name, not by a failed read.
  const Case cases[] = {
      {{"income_x2", "no_such_good"}, "cannot read config/commodities/no_such_good.json"},
      {{"../lumenta"}, "\"../lumenta\" is not a usable commodity name"},
      {{"bonus_chest_ad"}, "holds no multiplier or time warp for coins"},
      {{}, "holds no multiplier or time warp for coins"},
  };
  for (const Case& c : cases) {
    CommodityCatalog catalog;
    std::string error;
    EXPECT_FALSE(catalog.Load(resources, c.names, error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    // No partial result: even a list that begins with a readable good leaves the catalogue empty.
    EXPECT_TRUE(catalog.commodities().empty());
  }
}

}  // namespace
