#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// The fragment is searched for anywhere in the reason, so the words around it can change without
// touching the table.
struct BadCase {
  std::vector<std::string> args;
  const char* fragment;  // part of the one-line reason
};

TEST(CommandLineTest, RefusesBadInputWithOneReason) {
  const BadCase cases[] = {
      {{"--frobnicate"}, "unknown option"},
      {{"--data-dir"}, "needs a value"},
      {{"--import-store"}, "needs a value"},
      {{"--edition", "nowhere"}, "unknown edition"},
      {{"--version", "--version"}, "twice"},
      {{"--dump-store", "--import-store", "x.json"}, "cannot be used together"},
      {{"stray"}, "unknown option"},
  };
  for (const BadCase& c : cases) {
    CommandLine cl;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, cl, error)) << c.args[0];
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

TEST(CommandLineTest, DefaultDataFolderFollowsXdgThenHome) {
  const char* oldXdg = getenv("XDG_DATA_HOME");
  // The text is copied before the first setenv, because a later change to the environment may
  // invalidate the pointer getenv returned.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(DefaultDataDir("lumenta"), "/data/mergegame/lumenta");
  unsetenv("XDG_DATA_HOME");
  // The fallback is built from HOME, so it needs a value; an existing one is kept.
  setenv("HOME", getenv("HOME") ? getenv("HOME") : "/home/p", 1);
  EXPECT_EQ(DefaultDataDir("brimvale"),
            std::string(getenv("HOME")) + "/.local/share/mergegame/brimvale");
  // The old pointer serves only as a flag here. A variable that was not set before stays unset,
  // which is not the same as setting it to an empty text.
  if (oldXdg) {
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  }
}

}  // namespace
