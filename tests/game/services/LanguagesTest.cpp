// Which table the game plays in: the device's locales mapped to the tables it ships, the stored
// choice over them, and --language over both.
#include "game/services/Languages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

using namespace game;

namespace {

struct LocaleCase {
  std::vector<std::string> locales;
  std::string_view table;
};

const LocaleCase kLocaleCases[] = {
    // The forms devices give: BCP 47 from the browser, POSIX from the desktop's environment.
    {{"de-AT"}, "German"},
    {{"de_CH.UTF-8"}, "German"},
    {{"fr-CA", "en-US"}, "French"},
    {{"es-419"}, "Spanish"},
    {{"it_IT@euro"}, "Italian"},
    {{"ru_RU.KOI8-R"}, "Russian"},
    {{"tr-TR"}, "Turkish"},
    {{"ja-JP"}, "Japanese"},
    {{"ja_JP.eucJP"}, "Japanese"},
    {{"ko-KR"}, "Korean"},
    {{"EN-gb"}, "English"},
    // Every Portuguese has the one Portuguese table.
    {{"pt-BR"}, "BrazilianPortuguese"},
    {{"pt_PT.UTF-8"}, "BrazilianPortuguese"},
    {{"pt"}, "BrazilianPortuguese"},
    // Chinese by its script, or by the region when no script is said.
    {{"zh-Hans-CN"}, "SimplifiedChinese"},
    {{"zh_CN.GB18030"}, "SimplifiedChinese"},
    {{"zh-SG"}, "SimplifiedChinese"},
    {{"zh"}, "SimplifiedChinese"},
    {{"zh-Hans-HK"}, "SimplifiedChinese"},
    // Traditional Chinese waits for anything later the game has, and is simplified without one.
    {{"zh-TW", "en-US"}, "English"},
    {{"zh-Hant", "ja"}, "Japanese"},
    {{"zh-HK", "nl-NL"}, "SimplifiedChinese"},
    {{"zh-TW"}, "SimplifiedChinese"},
    {{"zh-Hant-CN", "zh-TW"}, "SimplifiedChinese"},
    // A language the game has no table for is passed over, in order of preference.
    {{"nl-NL", "de-DE", "en"}, "German"},
    {{"C", "POSIX", "ko"}, "Korean"},
    {{"sr_RS@latin", "ru"}, "Russian"},
    // Extensions do not turn into a script or a region.
    {{"zh-u-nu-hant"}, "SimplifiedChinese"},
    {{"de-DE-u-co-phonebk"}, "German"},
    // Nothing usable: English.
    {{}, "English"},
    {{""}, "English"},
    {{"C.UTF-8"}, "English"},
    {{"x-klingon", "123", "-de"}, "English"},
    {{"nl", "sv-SE"}, "English"},
    // A code that only starts like a known one is not it.
    {{"deu"}, "English"},
    {{"e"}, "English"},
};

TEST(LanguagesTest, TheDevicesLocalesPickTheFirstTableTheGameHas) {
  for (const LocaleCase& c : kLocaleCases) {
    std::string shown;
    for (const std::string& l : c.locales) {
      shown += "\"" + l + "\" ";
    }
    EXPECT_EQ(LanguageForLocales(c.locales), c.table) << shown;
  }
}

TEST(LanguagesTest, EveryListedLanguageHasItsTableAndANativeName) {
  ASSERT_EQ(Languages().size(), 11u);
  EXPECT_EQ(Languages().front().table, kDefaultLanguage);
  for (const Language& l : Languages()) {
    EXPECT_EQ(FindLanguage(l.table), &l);
    EXPECT_FALSE(l.nativeName.empty()) << l.table;
    EXPECT_TRUE(std::filesystem::exists(std::string(MERGEGAME_ASSET_DIR) + "/i18n/" +
                                        std::string(l.table) + ".json"))
        << l.table;
  }
  EXPECT_EQ(FindLanguage("german"), nullptr);
  EXPECT_EQ(FindLanguage(""), nullptr);
  EXPECT_EQ(FindLanguage("Deutsch"), nullptr);
}

TEST(LanguagesTest, TheStoredChoiceWinsOverTheDeviceAndForcedWinsOverBoth) {
  auto store = engine::KeyValueStore::InMemory();
  const std::vector<std::string> device{"ru-RU"};
  EXPECT_EQ(ResolveLanguage(std::nullopt, *store, device), "Russian");
  EXPECT_FALSE(StoredLanguage(*store).has_value());

  StoreLanguage(*store, "Japanese");
  EXPECT_EQ(store->GetString(kLanguageKey), "Japanese");
  EXPECT_EQ(ResolveLanguage(std::nullopt, *store, device), "Japanese");
  EXPECT_EQ(ResolveLanguage(std::string_view("Turkish"), *store, device), "Turkish");
  // A forced name that is no table forces nothing.
  EXPECT_EQ(ResolveLanguage(std::string_view("Klingon"), *store, device), "Japanese");

  // Only tables are stored.
  StoreLanguage(*store, "Klingon");
  EXPECT_EQ(store->GetString(kLanguageKey), "Japanese");
}

TEST(LanguagesTest, AStoredValueThatNamesNoTableCountsAsNoChoice) {
  auto store = engine::KeyValueStore::InMemory();
  const std::vector<std::string> device{"it-IT"};
  for (const char* text : {"Klingon", "japanese", "", "Deutsch"}) {
    store->SetString(kLanguageKey, text);
    EXPECT_FALSE(StoredLanguage(*store).has_value()) << text;
    EXPECT_EQ(ResolveLanguage(std::nullopt, *store, device), "Italian") << text;
  }
  store->SetInt(kLanguageKey, 3);
  EXPECT_FALSE(StoredLanguage(*store).has_value());
  EXPECT_EQ(ResolveLanguage(std::nullopt, *store, device), "Italian");
}

}  // namespace
