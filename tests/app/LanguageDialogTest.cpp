// The language the game plays in: the device's, unless the player chose another in the options'
// language list, or --language forces one; the list and its way back to the options.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "HeadlessSessionFixture.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localization.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxLanguage.h"

namespace {

using Json = nlohmann::json;
using app_test::DeviceLanguage;
using app_test::HeadlessSession;

// One JSON object split over two adjacent literals, which the compiler joins. It has no "language"
// key, so one that turns up in a dump was either passed to Store or written during the run.
constexpr const char* kPlayed =
    R"({"field_rows":"3,3,3,","field_types":"0,1,0,1,0,1,0,1,0,","elements":"0,0,0,2,0,",)"
    R"("tutorial_complete":1,"GDRP":1})";

// The extra text is bare members, without braces or a leading comma, such as "language":"Korean".
std::unique_ptr<engine::KeyValueStore> Store(const std::string& extra = "") {
  auto store = engine::KeyValueStore::InMemory();
  std::string json = kPlayed;
  if (!extra.empty()) {
    // Goes in just before the closing brace, so the end becomes "GDRP":1,"language":"Korean"}. An
    // empty extra is skipped because a comma alone before the brace would not be valid JSON.
    json.insert(json.size() - 1, "," + extra);
  }
  std::string error;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot be
  // used in a function that returns one.
  EXPECT_TRUE(engine::ImportStoreJson(*store, json, error)) << error;
  return store;
}

engine::Clock::TimePoint Noon() {
  engine::Clock::TimePoint t{};
  engine::ParseIso8601("2026-01-01T12:00:00Z", t);
  return t;
}

struct GameRun {
  GameRun(std::unique_ptr<engine::KeyValueStore> store, const DeviceLanguage& device)
      : session(std::move(store), Noon(), 1, "lumenta", device) {
    EXPECT_TRUE(session.opened) << session.error.line;
  }
  // The steps must leave at least one dump, as the last one is parsed and returned. Calls continue
  // the same session: a dialog left open by one is still open for the next.
  Json Play(const std::string& steps) {
    EXPECT_TRUE(session.Run(steps)) << session.error.line;
    return Json::parse(session.Dumps().back());
  }
  std::string Language() { return session.session.app().localization().language(); }
  HeadlessSession session;
};

// Ends with the language list open, so the tests' next steps can tap straight into it.
constexpr const char* kOpenList =
    R"([{"frames": 2}, {"tap": "OptionsButton"}, {"wait": 0.5},
        {"tap": "MessageBoxOptions/ShowLanguages"}, {"wait": 0.5}, {"dump": "list"}])";

TEST(LanguageDialogTest, TheDevicesLanguageIsPlayedAndNothingIsStoredForIt) {
  struct Case {
    std::vector<std::string> locales;
    const char* language;
    const char* options;  // the options' title
  };
  // Locales count in order of preference: zh-TW matches no table here, so ja-JP decides. The
  // pt_PT.UTF-8 case covers the underscore, the encoding suffix and a region without its own
  // table. With no match, or no locales at all, English is played.
  const Case cases[] = {
      {{"de-AT", "en-US"}, "German", "Einstellungen"},
      {{"pt_PT.UTF-8"}, "BrazilianPortuguese", "Opções"},
      {{"zh-TW", "ja-JP"}, "Japanese", "設定"},
      {{"nl-NL"}, "English", "Options"},
      {{}, "English", "Options"},
  };
  for (const Case& c : cases) {
    // A new run and store for each case, so nothing carries over. The nullopt means no language is
    // forced.
    GameRun run(Store(), {c.locales, std::nullopt});
    EXPECT_EQ(run.Language(), c.language);
    const Json list = run.Play(kOpenList);
    EXPECT_FALSE(list["store"].contains("language")) << c.language;
    const Json back = run.Play(R"([{"tap": "MessageBoxLanguage/Close"}, {"wait": 0.5},
                                   {"dump": "options"}])");
    EXPECT_EQ(back["labels"]["MessageBoxOptions/Title"], c.options) << c.language;
  }
}

TEST(LanguageDialogTest, TheListNamesEachLanguageInItsOwnAndStartsOnTheOnePlayed) {
  GameRun run(Store(), {{"ru-RU"}, std::nullopt});
  const Json list = run.Play(kOpenList);
  EXPECT_EQ(list["dialogs"], Json::array({"MessageBoxLanguage"}));
  EXPECT_EQ(list["labels"]["MessageBoxLanguage/Title"], "Язык");
  const std::pair<const char*, const char*> names[] = {
      {"English", "English"},
      {"German", "Deutsch"},
      {"French", "Français"},
      {"Spanish", "Español"},
      {"Italian", "Italiano"},
      {"Russian", "Русский"},
      {"Turkish", "Türkçe"},
      {"Japanese", "日本語"},
      {"Korean", "한국어"},
      {"SimplifiedChinese", "简体中文"},
      {"BrazilianPortuguese", "Português (Brasil)"}};
  for (const auto& [table, name] : names) {
    // For German this looks up MessageBoxLanguage/Choose_GermanLabel and expects "Deutsch",
    // whatever language is being played.
    EXPECT_EQ(list["labels"]["MessageBoxLanguage/Choose_" + std::string(table) + "Label"], name);
  }
  auto* dialog =
      run.session.session.app().scenes().active()->FindObjectOfType<game::MessageBoxLanguage>();
  // ASSERT stops the test here, since the next lines dereference the pointer.
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->messageBox->defaultButton, nullptr);
  EXPECT_EQ(dialog->messageBox->defaultButton->name(), "Choose_Russian");
}

TEST(LanguageDialogTest, AChoiceWinsOverTheDeviceAndOverAForcedLanguageFromThenOn) {
  // Forced over both the device and a stored choice, until the player chooses.
  GameRun run(Store(R"("language":"Korean")"), {{"de-DE"}, std::string("Turkish")});
  EXPECT_EQ(run.Language(), "Turkish");
  run.Play(kOpenList);
  const Json chosen = run.Play(R"([{"tap": "MessageBoxLanguage/Choose_French"}, {"wait": 1},
                                   {"tap": "OptionsButton"}, {"wait": 0.5}, {"dump": "chosen"}])");
  EXPECT_EQ(run.Language(), "French");
  EXPECT_EQ(chosen["store"]["language"], "French");
  EXPECT_EQ(chosen["labels"]["MessageBoxOptions/ShowLanguagesLabel"], "Langue: Français");
  // The next start: the choice, over the device.
  auto store = engine::KeyValueStore::InMemory();
  std::string error;
  // The first run's dumped store goes through the same import, so the second run starts from what
  // the first one saved.
  ASSERT_TRUE(engine::ImportStoreJson(*store, chosen["store"].dump(), error)) << error;
  // Nothing is forced this time and the device asks for German, so French can only come from the
  // store.
  GameRun next(std::move(store), {{"de-DE"}, std::nullopt});
  EXPECT_EQ(next.Language(), "French");
}

TEST(LanguageDialogTest, TheLanguagePlayedOrBackOnlyGoBackToTheOptions) {
  GameRun run(Store(), {{"en-GB"}, std::nullopt});
  run.Play(kOpenList);
  const Json same = run.Play(R"([{"tap": "MessageBoxLanguage/Choose_English"}, {"wait": 0.5},
                                 {"dump": "same"}])");
  EXPECT_EQ(same["dialogs"], Json::array({"MessageBoxOptions"}));
  // A stored language would outrank the device's on later starts, so picking the one already
  // played must not count as a choice.
  EXPECT_FALSE(same["store"].contains("language")) << "the device's language was stored as chosen";
  // One Back closes the list and only the list, though the options open again under it.
  const Json back = run.Play(R"([{"tap": "MessageBoxOptions/ShowLanguages"}, {"wait": 0.5},
                                 {"back": true}, {"wait": 0.5}, {"dump": "back"}])");
  EXPECT_EQ(back["dialogs"], Json::array({"MessageBoxOptions"}));
  // A second Back closes the options too and leaves no dialog open.
  const Json closed = run.Play(R"([{"back": true}, {"wait": 0.5}, {"dump": "closed"}])");
  EXPECT_EQ(closed["dialogs"], Json::array());
}

}  // namespace
