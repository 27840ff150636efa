/*
 * Tests replacing single values in a JSON settings text with values given as plain strings. The
 * type already present in the text decides how each string is read, and a refused override returns
 * false with a message. The last test goes through SettingsInstaller, where overridden values must
 * also pass the checks made on loading.
 */
#include "game/core/SettingOverrides.h"

#include <gtest/gtest.h>

#include "engine/services/Resources.h"
#include "game/core/SettingsInstaller.h"

namespace {

// One key each of boolean, number, string and array, so that each way of reading an override is
// exercised.
const std::string kSettings = R"({"flag": false, "period": 4.0, "url": "", "names": ["a"]})";

}  // namespace

TEST(SettingOverridesTest, ReadsEachValueByTheSettingsType) {
  std::string text = kSettings;
  std::string error;
  ASSERT_TRUE(ApplySettingOverrides(text,
                                    {{"flag", "true"},
                                     {"period", "2.5"},
                                     {"url", "http://127.0.0.1:8/x"},
                                     {"names", R"(["b","c"])"}},
                                    error))
      << error;
  // Success writes the whole text anew in compact form: the spaces of the input are gone while the
  // keys keep their order.
  EXPECT_EQ(text, R"({"flag":true,"period":2.5,"url":"http://127.0.0.1:8/x","names":["b","c"]})");
}

TEST(SettingOverridesTest, RefusesUnknownKeysAndWrongTypesLeavingTheTextAlone) {
  struct Case {
    SettingOverride override;
    const char* fragment;
  };
  // Key names are case-sensitive, and a value must be consumed whole: "4s" starts like a number
  // but is refused. The object in the last row is valid JSON, yet not an array.
  const Case cases[] = {
      {{"Flag", "true"}, "\"Flag\" is not a setting"},
      {{"flag", "yes"}, "flag: needs true or false"},
      {{"flag", "1"}, "flag: needs true or false"},
      {{"period", "4s"}, "period: needs a number"},
      {{"period", ""}, "period: needs a number"},
      {{"period", "inf"}, "period: needs a number"},
      {{"names", "b,c"}, "names: needs a JSON array"},
      {{"names", R"({"b":1})"}, "names: needs a JSON array"},
  };
  for (const Case& c : cases) {
    std::string text = kSettings;
    // Text and error are fresh for each case, so a message or a change left by one row cannot
    // satisfy the next.
    std::string error;
    EXPECT_FALSE(ApplySettingOverrides(text, {c.override}, error)) << c.override.first;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    EXPECT_EQ(text, kSettings);
  }
}

TEST(SettingOverridesTest, TheShippedSettingsTakeAnOverrideAndStillCheckIt) {
  engine::Resources resources;
  resources.AddRoot(MERGEGAME_ASSET_DIR);
  SettingsInstaller settings;
  std::string error;
  ASSERT_TRUE(settings.Load(resources, "lumenta", error,
                            {{"crossPromoEnable", "true"}, {"serverURL", "http://127.0.0.1/c"}}))
      << error;
  EXPECT_TRUE(settings.config.crossPromoEnable);
  EXPECT_EQ(settings.config.serverURL, "http://127.0.0.1/c");
  // The settings reader's own checks still hold for an overridden value.
  EXPECT_FALSE(settings.Load(resources, "lumenta", error, {{"cheatCode", "1234"}}));
  EXPECT_NE(error.find("cheatCode"), std::string::npos) << error;
  // Here -1 is a well-formed number, so reading it by type succeeds and the refusal comes from its
  // range.
  EXPECT_FALSE(settings.Load(resources, "lumenta", error, {{"profitPeriod", "-1"}}));
}
