/*
 * Checks how a store file that cannot be read is renamed out of the way. The new name carries the
 * time passed in, read as local time, and a counter is added while that name or one of its log
 * file names is taken. The tests work in a temporary folder and pass the fixed time kWhen, so the
 * expected names can be written out in full.
 */
#include "engine/store/UnreadableFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "StoreTestSupport.h"

namespace engine {
namespace {

using store_test::ListDir;
using store_test::ReadBytes;
using store_test::TempDir;
using store_test::WriteBytes;

// 2023-11-14 22:13:20 UTC.
constexpr std::time_t kWhen = 1700000000;

// Pins local time to UTC so the expected names do not depend on the machine.
class UtcClock {
 public:
  UtcClock() {
    // The old value is copied into saved_ before setenv, which may invalidate the pointer that
    // getenv returned.
    if (const char* tz = getenv("TZ")) {
      saved_ = tz;
      hadTz_ = true;
    }
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcClock() {
    // A TZ that was unset is not the same as an empty one, so it is removed again rather than set
    // to "".
    if (hadTz_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved_{};
  bool hadTz_ = false;
};

TEST(UnreadableStoreFile, AsideNameCarriesTheLocalTimeAndACounterWhenTaken) {
  UtcClock utc;
  TempDir dir;
  const std::string path = dir / "progress.db";
  const std::string base = path + ".corrupt-20231114-221320";
  struct Step {
    const char* existing = nullptr;  // created before asking; nullptr for none
    const char* expected = nullptr;
  };
  // The files stay on disk from step to step, so each step finds the names of the earlier ones
  // taken too: once -2-wal exists, the answer moves on to -3.
  const Step steps[] = {
      {nullptr, ""},
      {"progress.db.corrupt-20231114-221320", "-2"},
      // A leftover log file alone also takes the name.
      {"progress.db.corrupt-20231114-221320-2-wal", "-3"},
      {"progress.db.corrupt-20231114-221320-3-shm", "-4"},
  };
  for (const Step& step : steps) {
    if (step.existing) {
      WriteBytes(dir / step.existing, "taken");
    }
    EXPECT_EQ(UnreadableFileAsidePath(path, kWhen), base + step.expected);
  }
}

TEST(UnreadableStoreFile, MovesTheFileAndItsLogFilesWithoutTouchingTakenNames) {
  UtcClock utc;
  TempDir dir;
  const std::string path = dir / "progress.db";
  WriteBytes(path, "main");
  // There is a -wal file but no -shm file, so a missing log file must not make the move fail.
  WriteBytes(path + "-wal", "log");
  WriteBytes(dir / "progress.db.corrupt-20231114-221320", "earlier");

  std::string error;
  const std::string moved = MoveUnreadableFileAside(path, kWhen, error);
  EXPECT_EQ(moved, path + ".corrupt-20231114-221320-2");
  EXPECT_EQ(error, "");
  EXPECT_EQ(ListDir(dir.Path()),
            (std::vector<std::string>{"progress.db.corrupt-20231114-221320",
                                      "progress.db.corrupt-20231114-221320-2",
                                      "progress.db.corrupt-20231114-221320-2-wal"}));
  EXPECT_EQ(ReadBytes(dir / "progress.db.corrupt-20231114-221320"), "earlier");
  EXPECT_EQ(ReadBytes(moved), "main");
  EXPECT_EQ(ReadBytes(moved + "-wal"), "log");
}

TEST(UnreadableStoreFile, ReportsAFileThatCannotBeMoved) {
  TempDir dir;
  std::string error;
  // An empty return value means failure. Only the start of the message is compared, as the
  // system's reason may follow it.
  EXPECT_EQ(MoveUnreadableFileAside(dir / "missing.db", kWhen, error), "");
  EXPECT_TRUE(error.starts_with("cannot rename " + (dir / "missing.db"))) << error;
}

}  // namespace
}  // namespace engine
