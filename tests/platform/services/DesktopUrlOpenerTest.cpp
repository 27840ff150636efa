/*
 * Runs the URL opener against a small shell script that takes the place of the desktop's own
 * program. The script writes its argument count and first argument to args.txt, which Recorded
 * reads back. Open only starts the program, so Reap(true) has to come before any look at that
 * file.
 */
#include "platform/services/DesktopUrlOpener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class DesktopUrlOpenerTest : public ::testing::Test {
 protected:
  DesktopUrlOpenerTest() {
    dir = fs::temp_directory_path() / ("mergegame_url_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A stand-in opener that records how many arguments it got and the first one.
    program = dir / "opener.sh";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable and run.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > '"
                           << (dir / "args.txt").string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
  }
  ~DesktopUrlOpenerTest() override { fs::remove_all(dir); }

  std::string Recorded() const {
    std::ifstream in(dir / "args.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
  fs::path program;
};

TEST_F(DesktopUrlOpenerTest, PassesTheUrlAsOneArgumentThatNoShellReads) {
  platform::DesktopUrlOpener opener(program.string());
  // Shell syntax is allowed in a URL; it must reach the opener untouched and run nothing.
  const std::string url = "https://example.com/a;touch${IFS}pwned&b=$(touch%20pwned)|c";
  ASSERT_TRUE(opener.Open(url));
  EXPECT_EQ(opener.Reap(true), 0u);
  EXPECT_EQ(Recorded(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  // A relative touch would write to the working directory, so that place is checked as well as the
  // fixture's folder.
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(DesktopUrlOpenerTest, RefusesInvalidUrlsAndReportsAMissingOpener) {
  platform::DesktopUrlOpener opener(program.string());
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  EXPECT_FALSE(opener.Open("https://example.com/a b"));
  // Waits first, so an opener started by mistake would have left its file by the time of the
  // check.
  opener.Reap(true);
  EXPECT_FALSE(fs::exists(dir / "args.txt"));

  platform::DesktopUrlOpener missing((dir / "no-such-opener").string());
  EXPECT_FALSE(missing.Open("https://example.com/"));
  EXPECT_EQ(missing.Reap(true), 0u);
}

}  // namespace
