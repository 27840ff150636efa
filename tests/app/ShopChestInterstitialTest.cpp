// The crystal shop's bonus chest bought through an interstitial, when no interstitial comes of
// the request: refused at level 1, or failing to show. Nothing is given, nothing is reported,
// and nothing stays waiting for a later, unrelated interstitial to deliver.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "HeadlessSessionFixture.h"

using namespace game;
using namespace app;

namespace {

using Json = nlohmann::json;

std::string Store(int level) {
  return R"({"field_rows":"3,3,3,","field_types":"0,1,0,1,0,1,0,1,0,","elements":"",)"
         R"("max_unlocked":"[4,4]","Inanimate":"0","Life":"200","coins":"0","GDRP":1,)"
         R"("tutorial05":1,"tutorial_complete":1,"coin_shop_bonus_chest_purchases":1,)"
         R"("experience":"{\"level\":)" +
         std::to_string(level) + R"(,\"experience\":0.0}"})";
}

// Bonus chests on the field, from the stored elements (five numbers each, the box last).
int BonusChests(const Json& dump) {
  const std::string elements = dump["store"]["elements"].get<std::string>();
  std::vector<int> values;
  size_t start = 0;
  for (size_t comma = elements.find(','); comma != std::string::npos;
       comma = elements.find(',', start)) {
    values.push_back(std::stoi(elements.substr(start, comma - start)));
    start = comma + 1;
  }
  int chests = 0;
  for (size_t i = 4; i < values.size(); i += 5) {
    chests += values[i] == 3 ? 1 : 0;
  }
  return chests;
}

int Events(const Json& dump, const std::string& name) {
  int count = 0;
  for (const Json& event : dump["analytics"]) {
    count += event["name"] == name ? 1 : 0;
  }
  return count;
}

struct Case {
  const char* name;
  int level;
  const char* interstitial;  // the network's interstitials at the purchase
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ShopChestInterstitialTest : public ::testing::TestWithParam<Case> {};

TEST_P(ShopChestInterstitialTest, NoChestNoEventAndNothingLeftWaiting) {
  const Case& c = GetParam();
  app_test::HeadlessSession s(1, "lumenta", Store(c.level));
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(std::string(R"([{"ads": {"interstitial": ")") + c.interstitial +
                    R"(", "rewarded": "ready"}}, {"frames": 3}, {"wait": 3},
      {"tap": "CrystalShopButton"}, {"wait": 0.5},
      {"tap": "CrystalShopItem_BonusChest"}, {"frames": 2}, {"dump": "bought"},
      {"ads": {"interstitial": "ready"}}, {"wait": 30},
      {"tap": "CrystalShopItem_Inanimate_1"}, {"frames": 2},
      {"tap": "MessageBoxCrystalShop/Close"}, {"wait": 1}, {"dump": "advert"},
      {"wait": 8}, {"dump": "after"}])"))
      << s.error.line;
  const std::vector<std::string> dumps = s.Dumps();
  ASSERT_EQ(dumps.size(), 3u);
  const Json bought = Json::parse(dumps[0]);
  EXPECT_EQ(BonusChests(bought), 0) << "a chest came without an interstitial";
  EXPECT_EQ(Events(bought, "shop_chest_interstitial"), 0) << "an event for what did not happen";
  const Json advert = Json::parse(dumps[1]);
  if (c.level > 1) {
    // The later interstitial is really shown; it is the one that used to deliver the chest.
    EXPECT_EQ(advert["ads"]["onScreen"], "interstitial");
  }
  const Json after = Json::parse(dumps[2]);
  EXPECT_EQ(BonusChests(after), 0) << "an unrelated interstitial delivered the chest";
  EXPECT_EQ(after["store"]["coin_shop_bonus_chest_purchases"], 1);
  EXPECT_EQ(after["shop"]["elementForAdAllowed"], true) << "the cooldown was closed for nothing";
  EXPECT_EQ(Events(after, "shop_chest_interstitial"), 0);
}

INSTANTIATE_TEST_SUITE_P(Refused, ShopChestInterstitialTest,
                         ::testing::Values(Case{"level_one", 1, "ready"},
                                           Case{"display_fails", 2, "fail"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
