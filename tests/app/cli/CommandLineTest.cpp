/*
 * Feeds lists of options to ParseCommandLine and checks both of its results: false with a reason
 * written to the error string, or the fields it fills in. Some fields, such as the scene and the
 * edition, start from a default, while optional ones stay empty until their option is given, so a
 * missing option differs from one given an empty value. The test of DefaultDataDir works on the
 * process environment instead, so it saves XDG_DATA_HOME before changing it.
 */
#include "app/cli/CommandLine.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

struct BadCase {
  // Must not be empty, because the failure message in the loop reads args[0].
  std::vector<std::string> args;
  const char* fragment;  // part of the one-line reason
};

TEST(CommandLineTest, RefusesBadInputWithOneReason) {
  // Each row is meant to fail for one reason only: "yesterday" comes with --headless so that the
  // format is what is refused, and the next row has a valid moment but no --headless. The seed
  // 4294967296 is 2^32, one above the largest value accepted further down.
  const BadCase cases[] = {
      {{"--frobnicate"}, "unknown option"},
      {{"--data-dir"}, "needs a value"},
      {{"--import-store"}, "needs a value"},
      {{"--edition", "nowhere"}, "unknown edition"},
      {{"--version", "--version"}, "twice"},
      {{"--dump-store", "--import-store", "x.json"}, "cannot be used together"},
      {{"stray"}, "unknown option"},
      {{"--scene", "2"}, "--scene is 0 (main menu) or 1 (game)"},
      {{"--window", "540"}, "--window needs WIDTHxHEIGHT"},
      {{"--window", "540x0"}, "--window needs WIDTHxHEIGHT"},
      {{"--window", "20x960"}, "--window needs WIDTHxHEIGHT"},
      {{"--window", "540x960x2"}, "--window needs WIDTHxHEIGHT"},
      {{"--window", "+540x960"}, "--window needs WIDTHxHEIGHT"},
      {{"--safe-area", "0,44,0"}, "--safe-area needs four"},
      {{"--safe-area", "0,-1,0,0"}, "--safe-area needs four"},
      {{"--safe-area", "0,,0,0"}, "--safe-area needs four"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--seed", "4294967296"}, "--seed needs a whole number"},
      {{"--seed", "12a"}, "--seed needs a whole number"},
      {{"--clock", "yesterday", "--headless"}, "--clock needs an ISO-8601 moment"},
      {{"--clock", "2026-01-01T00:00:00Z"}, "--clock is for headless runs only"},
      {{"--script"}, "needs a value"},
      {{"--live", "--headless"}, "--live plays a script headless"},
      {{"--live", "--script", "s.json"}, "--live plays a script headless"},
      {{"--dump-store", "--script", "s.json"}, "--dump-store cannot be used with --script"},
      {{"--import-store", "a.json", "--script", "s.json"}, "cannot be used with --script"},
      {{"--set"}, "needs a value"},
      {{"--set", "crossPromoEnable"}, "--set needs KEY=VALUE"},
      {{"--set", "=true"}, "--set needs KEY=VALUE"},
      {{"--language"}, "needs a value"},
      {{"--language", "german"}, "unknown language \"german\" (English, German, French"},
      {{"--language", "Deutsch"}, "unknown language"},
      {{"--locales"}, "needs a value"},
      {{"--language", "German", "--language", "Russian"}, "twice"},
  };
  for (const BadCase& c : cases) {
    CommandLine cl;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, cl, error)) << c.args[0];
    // Only a fragment is searched for, so the rest of a reason may be reworded without touching
    // the table.
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(CommandLineTest, ReadsTheOptionsItKnows) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--edition", "brimvale", "--data-dir", "/tmp/d", "--dump-store"},
                               cl, error))
      << error;
  EXPECT_EQ(cl.edition, "brimvale");
  EXPECT_EQ(cl.dataDir, "/tmp/d");
  EXPECT_TRUE(cl.dumpStore);
  EXPECT_FALSE(cl.importStore.has_value());
}

TEST(CommandLineTest, ReadsTheGameOptions) {
  CommandLine cl;
  std::string error;
  // The reason text is streamed into the assertion, so a refusal shows why the parser stopped.
  ASSERT_TRUE(ParseCommandLine(
      {"--scene", "1", "--window", "1280x720", "--safe-area", "0,44,0,34", "--headless", "--script",
       "s.json", "--seed", "4294967295", "--clock", "2026-03-01T09:30:00+01:00"},
      cl, error))
      << error;
  EXPECT_EQ(cl.scene, 1);
  EXPECT_EQ(cl.windowWidth, 1280);
  EXPECT_EQ(cl.windowHeight, 720);
  ASSERT_TRUE(cl.safeArea.has_value());
  // The second of the four numbers is the top and the fourth the bottom: "0,44,0,34" gives 44 and
  // 34.
  EXPECT_FLOAT_EQ(cl.safeArea->top, 44.0f);
  EXPECT_FLOAT_EQ(cl.safeArea->bottom, 34.0f);
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.script, "s.json");
  EXPECT_EQ(cl.seed, 4294967295u);
  // The moment is kept as the text that was typed, offset included, and not converted to UTC.
  EXPECT_EQ(cl.clock, "2026-03-01T09:30:00+01:00");
  EXPECT_FALSE(cl.live);
  ASSERT_TRUE(ParseCommandLine({"--headless", "--live", "--script", "s.json"}, cl, error)) << error;
  EXPECT_TRUE(cl.live);

  CommandLine defaults;
  ASSERT_TRUE(ParseCommandLine({}, defaults, error));
  EXPECT_EQ(defaults.scene, 0);
  EXPECT_EQ(defaults.edition, "lumenta");
  EXPECT_FALSE(defaults.windowWidth || defaults.seed || defaults.script || defaults.headless);
}

TEST(CommandLineTest, DefaultDataFolderFollowsXdgThenHome) {
  const char* oldXdg = getenv("XDG_DATA_HOME");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv has
  // run.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(DefaultDataDir("lumenta"), "/data/mergegame/lumenta");
  unsetenv("XDG_DATA_HOME");
  // Gives HOME a value if it has none, so that building a string from getenv("HOME") below never
  // receives null.
  setenv("HOME", getenv("HOME") ? getenv("HOME") : "/home/p", 1);
  EXPECT_EQ(DefaultDataDir("brimvale"),
            std::string(getenv("HOME")) + "/.local/share/mergegame/brimvale");
  // If the variable was not set at the start, the unsetenv above has already left it that way.
  if (oldXdg) {
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  }
}

}  // namespace

TEST(CommandLineTest, SetIsRepeatableAndKeepsItsOrder) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(
      {"--set", "crossPromoEnable=true", "--set", "serverURL=http://a/b=c", "--set", "serverURL="},
      cl, error))
      << error;
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(cl.settings,
            (std::vector<Pair>{
                {"crossPromoEnable", "true"}, {"serverURL", "http://a/b=c"}, {"serverURL", ""}}));
}

TEST(CommandLineTest, LanguageAndLocalesAreReadAsGiven) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(
      {"--language", "SimplifiedChinese", "--locales", "de-AT,,en_US.UTF-8"}, cl, error))
      << error;
  EXPECT_EQ(cl.language, "SimplifiedChinese");
  // The empty item between the two commas is dropped; --safe-area, in contrast, refuses "0,,0,0".
  EXPECT_EQ(cl.locales, (std::vector<std::string>{"de-AT", "en_US.UTF-8"}));
  // An empty list is a device without a preference (navigator.languages may be empty).
  ASSERT_TRUE(ParseCommandLine({"--locales", ""}, cl, error)) << error;
  ASSERT_TRUE(cl.locales.has_value());
  EXPECT_TRUE(cl.locales->empty());
  // The first parse set the language in this same object, so a parse must reset what an earlier
  // one left behind.
  EXPECT_FALSE(cl.language.has_value());
  CommandLine defaults;
  ASSERT_TRUE(ParseCommandLine({}, defaults, error));
  EXPECT_FALSE(defaults.language || defaults.locales);
}
