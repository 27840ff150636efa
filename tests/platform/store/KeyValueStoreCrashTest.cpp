#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <sstream>
#include <thread>

#include "../../engine/store/CrashRound.h"
#include "../../engine/store/StoreTestSupport.h"
#include "engine/store/KeyValueStore.h"
#include "platform/store/StoreFile.h"

extern char** environ;

namespace engine {
namespace {

using store_test::ListDir;
using store_test::LogCapture;
using store_test::TempDir;

// The writer running as a separate process; killed with SIGKILL when the test says so.
class CrashWriter {
 public:
  explicit CrashWriter(const std::string& dataDir, bool frames = false) {
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe2 failed";
      return;
    }
    out_ = fds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string program = TEST_TOOLS_DIR "/kv_crash_writer";
    char framesFlag[] = "--frames";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(dataDir.c_str()),
                    frames ? framesFlag : nullptr, nullptr};
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << program << ": " << strerror(spawned);
      pid_ = -1;
    }
  }

  ~CrashWriter() {
    if (pid_ > 0) {
      Kill();
    }
    if (out_ >= 0) {
      close(out_);
    }
  }
  CrashWriter(const CrashWriter&) = delete;
  CrashWriter& operator=(const CrashWriter&) = delete;

  bool Started() const { return pid_ > 0; }

  // Waits until the writer has reported its first flush. False after timeout or its death.
  bool WaitForFirstFlush(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (output_.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) {
        return false;
      }
    }
    return true;
  }

  // SIGKILL, reap, and read what the writer printed up to its death. Returns how it ended.
  int Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    while (ReadSome(5000)) {
    }
    return status;
  }

  // The last round the writer reported as flushed, 0 for none.
  int LastFlushedRound() const { return std::stoi(LastLine("0")); }
  // The last whole line the writer printed, or fallback when there is none.
  std::string LastLine(const std::string& fallback) const {
    const size_t end = output_.rfind('\n');
    if (end == std::string::npos) {
      return fallback;
    }
    const size_t start = output_.rfind('\n', end - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return output_.substr(from, end - from);
  }

 private:
  // Appends what is available within timeoutMs. False at end of output or timeout.
  bool ReadSome(int timeoutMs) {
    pollfd wait{out_, POLLIN, 0};
    if (poll(&wait, 1, timeoutMs) <= 0) {
      return false;
    }
    char buffer[4096];
    const ssize_t got = read(out_, buffer, sizeof buffer);
    if (got <= 0) {
      return false;
    }
    output_.append(buffer, static_cast<size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_{};
};

// Kills a writer at random moments, again and again on the same file, and checks after every
// kill that the file opens as it is and holds exactly one whole round, no older than the last
// one reported as flushed.
TEST(KeyValueStoreCrash, KilledWriterLeavesTheLastFlushedRoundOrTheOneAfter) {
  constexpr int kKills = 40;
  TempDir dir;
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMs(1, 30);
  int previousRound = 0;
  int killsAfterAFlush = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int reported = 0;
    {
      CrashWriter writer(dir.Path());
      ASSERT_TRUE(writer.Started());
      // Most kills land in the middle of the write loop; every fourth one may also hit the
      // start-up, while the file is being opened and its log replayed.
      if (kill % 4 != 3) {
        ASSERT_TRUE(writer.WaitForFirstFlush(std::chrono::seconds(20)));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
      const int status = writer.Kill();
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "the writer ended by itself with status " << status;
      reported = writer.LastFlushedRound();
    }
    // With nothing reported, the writer may still have committed its first round.
    const int floor = reported > 0 ? reported : previousRound;
    killsAfterAFlush += reported > 0 ? 1 : 0;

    LogCapture capture;
    auto store = platform::OpenStoreFile(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    const int round = store->GetInt("round");
    ASSERT_TRUE(round == floor || round == floor + 1)
        << "found round " << round << ", last reported " << reported << ", previous "
        << previousRound;
    if (round == 0) {
      EXPECT_TRUE(store->Keys().empty());
    } else {
      std::map<std::string, StoreValue> found;
      for (const std::string& key : store->Keys()) {
        found[key] = *store->Get(key);
      }
      ASSERT_EQ(found, crash_round::Content(round)) << "a flush was torn";
    }
    previousRound = round;
  }
  for (const std::string& name : ListDir(dir.Path())) {
    EXPECT_FALSE(name.starts_with("progress.db.corrupt")) << name;
  }
  EXPECT_GE(killsAfterAFlush, kKills / 2) << "too few kills landed in the write loop";
}

// The game's commit rule under kills: a writer runs frames of an App in which income changes the
// balances every frame and an event (merge, purchase, field change) happens every seventh
// frame. Balances alone are committed at most once a simulated second. After every kill the
// file must hold every event of every frame that finished, and income no older than one second
// before the last finished frame, written in the same transaction as its partner balance.
TEST(KeyValueStoreCrash, KilledGameLosesAtMostOneSecondOfIncomeAndNoEvent) {
  constexpr int kKills = 24;
  TempDir dir;
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> delayMs(1, 40);
  int previousIncome = 0;
  int previousEvents = 0;
  int killsAfterAFrame = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int lastFrame = 0;
    int lastEvents = 0;
    {
      CrashWriter writer(dir.Path(), true);
      ASSERT_TRUE(writer.Started());
      if (kill % 4 != 3) {
        ASSERT_TRUE(writer.WaitForFirstFlush(std::chrono::seconds(20)));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
      const int status = writer.Kill();
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "the writer ended by itself with status " << status;
      std::istringstream line(writer.LastLine("0 0"));
      line >> lastFrame >> lastEvents;
    }
    killsAfterAFrame += lastFrame > 0 ? 1 : 0;

    auto store = platform::OpenStoreFile(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    const int income = std::atoi(store->GetString("Inanimate", "0").c_str());
    const int events = store->GetInt("events");
    EXPECT_EQ(store->GetString("Life", "0"), std::to_string(income * 2)) << "a commit was torn";
    if (lastFrame > 0) {
      // The frame after the last one printed may have committed before the kill.
      EXPECT_GE(events, lastEvents) << "an event of a finished frame was lost";
      EXPECT_LE(events, lastEvents + 1);
      EXPECT_GE(income, lastFrame - crash_round::kFramesPerSecond)
          << "more than a second of income was lost";
      EXPECT_LE(income, lastFrame + 1);
    } else {
      EXPECT_GE(events, previousEvents);
      EXPECT_GE(income, previousIncome);
    }
    if (events > 0) {
      // The latest event's key holds it, and the income of its frame went with it.
      EXPECT_EQ(store->GetString(crash_round::kEventKeys[events % 3]), std::to_string(events));
      EXPECT_GE(income, store->GetInt("frames_done"));
    }
    previousIncome = income;
    previousEvents = events;
  }
  EXPECT_GE(killsAfterAFrame, kKills / 2) << "too few kills landed in the frame loop";
  EXPECT_GT(previousEvents, 0);
}

}  // namespace
}  // namespace engine
