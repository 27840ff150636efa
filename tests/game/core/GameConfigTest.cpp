/*
 * Tests the reading of the game settings from JSON text and their binding into the dependency
 * container. One complete document serves as the base: it is read as it stands, then broken one
 * field at a time to see that ParseGameConfig refuses it with a message naming the file and the
 * field. The last test takes the real asset files through SettingsInstaller, which loads an
 * edition by name and then binds the result.
 */
#include "game/core/GameConfig.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/di/Container.h"
#include "engine/services/Resources.h"
#include "game/core/SettingsInstaller.h"

using namespace game;

namespace {

// Also shows which limits are allowed: a fill rate of 1 and failure rates of 0 are accepted. A new
// required setting has to be added here, or the tests that build on this text fail.
const char* const kValid = R"({
  "profitPeriod": 5, "chestFillTime": 12, "noChestFill": false, "chestBoostOnClick": 0.125,
  "adsEnabled": true, "interstitialAdUnitId_And": "", "bannerAdUnitId_And": "",
  "rewardedAdUnitId_And": "", "SdkKey": "", "commodities": ["a", "b"],
  "elementForAdRechargeTime": 300, "analyticsEnabled": true, "crossPromoEnable": false,
  "serverURL": "", "adInterstitialSeconds": 5, "adRewardedSeconds": 15, "adLoadSeconds": 1,
  "adFillRate": 1, "adLoadFailureRate": 0, "adDisplayFailureRate": 0,
  "privacyPolicyURL": "https://x/privacy", "termsOfServiceURL": "https://x/terms"})";

TEST(GameConfigTest, ReadsEveryField) {
  GameConfig c;
  std::string error;
  ASSERT_TRUE(ParseGameConfig(kValid, "config/x.json", c, error)) << error;
  EXPECT_FLOAT_EQ(c.profitPeriod, 5.0f);
  EXPECT_FLOAT_EQ(c.chestBoostOnClick, 0.125f);
  EXPECT_TRUE(c.adsEnabled);
  EXPECT_EQ(c.commodities, (std::vector<std::string>{"a", "b"}));
  EXPECT_FLOAT_EQ(c.elementForAdRechargeTime, 300.0f);
}

// One change to the valid document and a piece of the message it must cause.
struct Broken {
  const char* field;
  nlohmann::json value;  // null: the field is removed
  const char* fragment;
};

TEST(GameConfigTest, RefusesAFaultyFileNamingTheFileAndTheField) {
  // Types are checked strictly, without conversion: the text "5" is no number and 1 is not true.
  // Unknown names are refused too, so a misspelt setting does not go unnoticed.
  const Broken cases[] = {
      {"profitPeriod", nullptr, "\"profitPeriod\" is missing"},
      {"profitPeriod", "5", "\"profitPeriod\" must be a number"},
      {"profitPeriod", 0, "\"profitPeriod\" must be greater than 0"},
      // Read into floats: what rounds to 0 or passes the largest float cannot be taken.
      {"profitPeriod", 1e-300, "\"profitPeriod\" must be greater than 0"},
      {"chestFillTime", 1e300, "\"chestFillTime\" is too large"},
      {"chestBoostOnClick", 1.5, "\"chestBoostOnClick\" must be at most 1"},
      {"adsEnabled", 1, "\"adsEnabled\" must be true or false"},
      {"SdkKey", 3, "\"SdkKey\" must be a string"},
      {"commodities", "a", "\"commodities\" must be a list"},
      {"commodities", nlohmann::json::array({1}), "\"commodities\" must hold only"},
      {"colour", "red", "\"colour\" is not a setting"},
      {"adRewardedSeconds", 0, "\"adRewardedSeconds\" must be greater than 0"},
      {"adLoadSeconds", -1, "\"adLoadSeconds\" must not be negative"},
      {"adFillRate", 1.5, "\"adFillRate\" must be at most 1"},
      {"adDisplayFailureRate", 2, "\"adDisplayFailureRate\" must be at most 1"},
      {"privacyPolicyURL", nullptr, "\"privacyPolicyURL\" is missing"},
  };
  for (const Broken& b : cases) {
    // Parsed afresh for each case, so that only the field under test is wrong.
    nlohmann::json doc = nlohmann::json::parse(kValid);
    if (b.value.is_null()) {
      doc.erase(b.field);
    } else {
      // Assigning through the index adds the key when it is absent, which is how "colour" gets in.
      doc[b.field] = b.value;
    }
    GameConfig c;
    std::string error;
    EXPECT_FALSE(ParseGameConfig(doc.dump(), "config/x.json", c, error)) << b.field;
    EXPECT_NE(error.find("config/x.json"), std::string::npos) << error;
    EXPECT_NE(error.find(b.fragment), std::string::npos) << error;
  }
  GameConfig c;
  std::string error;
  // Valid JSON that is not an object, then text that is not valid JSON.
  EXPECT_FALSE(ParseGameConfig("[]", "config/x.json", c, error));
  EXPECT_FALSE(ParseGameConfig("{", "config/x.json", c, error));
  // A value written twice is refused rather than silently taking the last one.
  EXPECT_FALSE(
      ParseGameConfig(R"({"profitPeriod": 5, "profitPeriod": 6})", "config/x.json", c, error));
  // The text above is written by hand because a nlohmann::json object holds a key only once, so
  // the loop could not build this case.
  EXPECT_NE(error.find("\"profitPeriod\" appears twice"), std::string::npos) << error;
}

TEST(GameConfigTest, BothShippedEditionsLoadAndBindInTheProjectContainer) {
  // The asset directory is a macro that the build has to define.
  engine::Resources resources({MERGEGAME_ASSET_DIR});
  for (const char* edition : {"lumenta", "brimvale"}) {
    SettingsInstaller settings;
    std::string error;
    ASSERT_TRUE(settings.Load(resources, edition, error)) << error;
    EXPECT_GT(settings.config.profitPeriod, 0.0f);
    EXPECT_TRUE(settings.config.SdkKey.empty());  // keys are settings, empty unless configured
    engine::Container project;
    settings.InstallBindings(project);
    // The container hands out the installer's own config, not a copy, so the installer has to
    // outlive the container; here it is declared first.
    EXPECT_EQ(project.Resolve<GameConfig>(), &settings.config);
  }
  SettingsInstaller settings;
  std::string error;
  EXPECT_FALSE(settings.Load(resources, "nowhere", error));
  // The message names the file looked for, which is built from the edition name.
  EXPECT_NE(error.find("config/nowhere.json"), std::string::npos);
}

}  // namespace
