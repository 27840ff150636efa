/*
 * Checks that info lines hidden from the terminal still reach a size-limited log file, and that
 * errors reach stderr even then. The log file and the terminal switch are static state, so each
 * test puts the switch back for the next one.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../store/StoreTestSupport.h"

namespace engine {
namespace {

using store_test::ReadBytes;
using store_test::TempDir;

TEST(Log, QuietInfoStillReachesTheFileAndTheFileStaysBelowItsLimit) {
  TempDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.Path()) / "mergegame.log";
  ASSERT_TRUE(Log::OpenFile(path.c_str(), 100));
  Log::SetInfoToTerminal(false);
  testing::internal::CaptureStdout();
  // Ten lines of 7 bytes and twenty of 8 make 230 bytes. Two files of 100 cannot hold that, so the
  // oldest lines have to be dropped.
  for (int i = 0; i < 30; ++i) {
    Log::Info("line " + std::to_string(i));  // 7-8 bytes each
  }
  const std::string terminal = testing::internal::GetCapturedStdout();
  Log::SetInfoToTerminal(true);
  Log::CloseFile();

  EXPECT_EQ(terminal, "");
  const std::string current = ReadBytes(path);
  const std::string older = ReadBytes(path.string() + ".1");
  EXPECT_LE(current.size(), 100u);
  EXPECT_LE(older.size(), 100u);
  EXPECT_FALSE(older.empty());
  // The newest lines are kept, in order, without a line cut in two.
  EXPECT_TRUE(current.ends_with("line 29\n")) << current;
  EXPECT_EQ(current.find("line 1\n"), std::string::npos);
  // Together the two files hold the latest lines in a row, each whole.
  std::istringstream lines(older + current);
  // Minus one means no line read yet: the first line sets the start, and each later one must be
  // one higher.
  int expected = -1;
  for (std::string line; std::getline(lines, line);) {
    ASSERT_TRUE(line.starts_with("line ")) << line;
    const int n = std::stoi(line.substr(5));
    if (expected >= 0) {
      EXPECT_EQ(n, expected);
    }
    expected = n + 1;
  }
  // 30 means that the last line read was number 29.
  EXPECT_EQ(expected, 30);
}

TEST(Log, ErrorsAlwaysReachTheTerminal) {
  Log::SetInfoToTerminal(false);
  testing::internal::CaptureStderr();
  Log::Error("store: cannot open x");
  const std::string terminal = testing::internal::GetCapturedStderr();
  Log::SetInfoToTerminal(true);
  EXPECT_EQ(terminal, "store: cannot open x\n");
}

}  // namespace
}  // namespace engine
