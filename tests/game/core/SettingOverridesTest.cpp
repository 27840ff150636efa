/*
 * Checks how textual overrides are applied to the JSON settings text. The type a setting already
 * has decides how its override is read, and a refused override returns false, fills the error and
 * leaves the text as it was. The last test passes overrides through SettingsInstaller, where the
 * values must also get past the settings reader's own checks.
 */
#include "game/core/SettingOverrides.h"

#include <gtest/gtest.h>

#include "engine/services/Resources.h"
#include "game/core/SettingsInstaller.h"

using namespace game;

namespace {

// Holds one setting of each type the overrides tell apart: boolean, number, string and array.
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
  // The settings are parsed and written back, so the spaces of the original are gone while the
  // keys keep their order.
  EXPECT_EQ(text, R"({"flag":true,"period":2.5,"url":"http://127.0.0.1:8/x","names":["b","c"]})");
}

TEST(SettingOverridesTest, RefusesUnknownKeysAndWrongTypesLeavingTheTextAlone) {
  struct Case {
    SettingOverride override;
    const char* fragment;
  };
  // Keys are case-sensitive, so "Flag" does not match "flag". A number must use up its whole text,
  // which rules out "4s", and "inf" is refused too, having no JSON form.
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
    std::string error;
    EXPECT_FALSE(ApplySettingOverrides(text, {c.override}, error)) << c.override.first;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    // Comparing with the original, spaces included, shows that a refusal does not even reformat
    // the text.
    EXPECT_EQ(text, kSettings);
  }
}

// Settings are JSON, which holds UTF-8 only: bytes that are not are refused like a wrong type,
// in one line that shows them, instead of failing when the settings are written back.
TEST(SettingOverridesTest, TextThatIsNotUtf8IsRefusedInOneLineThatShowsIt) {
  struct Case {
    SettingOverride override;
    const char* error;
  };
  // Bytes outside printable ASCII appear in the error as \x escapes. The line break in "4\n5"
  // becomes \x0a, which keeps the message on one line, and an unknown key is escaped in the same
  // way as a value.
  const Case cases[] = {
      {{"url", "\xff"}, R"(config: --set url: needs UTF-8 text, got "\xff")"},
      {{"url", "caf\xc3"}, R"(config: --set url: needs UTF-8 text, got "caf\xc3")"},
      {{"url", "\xc0\xaf"}, R"(config: --set url: needs UTF-8 text, got "\xc0\xaf")"},  // overlong
      {{"url", "\xed\xa0\x80"}, R"(config: --set url: needs UTF-8 text, got "\xed\xa0\x80")"},
      {{"period", "4\n5\xff"}, R"(config: --set period: needs a number, got "4\x0a5\xff")"},
      {{"\xffurl\n", "x"}, R"(config: --set: "\xffurl\x0a" is not a setting of this edition)"},
  };
  for (const Case& c : cases) {
    std::string text = kSettings;
    std::string error;
    EXPECT_FALSE(ApplySettingOverrides(text, {c.override}, error)) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(text, kSettings);
  }
  // UTF-8 beyond ASCII is text like any other.
  std::string text = kSettings;
  std::string error;
  ASSERT_TRUE(ApplySettingOverrides(text, {{"url", "caf\xc3\xa9 \xf0\x9f\x8d\x92"}}, error))
      << error;
  EXPECT_NE(text.find("\"url\":\"caf\xc3\xa9 \xf0\x9f\x8d\x92\""), std::string::npos) << text;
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
  // The text -1 reads as a number, so it is the reader's check on the value that refuses it.
  EXPECT_FALSE(settings.Load(resources, "lumenta", error, {{"profitPeriod", "-1"}}));
}
