// A headless run without a script plays in real time until it is asked to stop; a live script
// (--live) plays on the stored progress at the same pace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/services/Clock.h"
#include "game/core/PackedDate.h"

using namespace game;

// Declared by hand because POSIX leaves this to the program; it hands the parent's environment to
// the spawned game.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Reads until fread returns 0, so output longer than the buffer is collected in pieces. Only
// standard output is caught.
std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) {
    out.append(buf.data(), n);
  }
  pclose(pipe);
  return out;
}

TEST(HeadlessRealTimeTest, StopsCleanlyOnSigtermWithItsClockMovingFromTheGivenMoment) {
  char tmpl[] = "/tmp/mergegame-realtime-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const std::string data = (dir / "data").string();
  const char* start = "2026-01-01T12:00:00Z";
  std::vector<std::string> args = {MERGEGAME_BINARY, "--headless", "--scene", "1",
                                   "--data-dir",     data,         "--clock", start};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until the spawn; the
  // list has to end with a null pointer.
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, MERGEGAME_BINARY, nullptr, nullptr, argv.data(), environ), 0);
  // Gives the game time to start and let its clock run before it is told to stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal instead of quitting";
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // Quitting stored the play time: later than the start, by about the time the run took.
  const nlohmann::json store = nlohmann::json::parse(
      Capture(std::string(MERGEGAME_BINARY) + " --data-dir " + data + " --dump-store"));
  ASSERT_TRUE(store.contains("last_play_time")) << store.dump();
  engine::Clock::TimePoint at{};
  ASSERT_TRUE(engine::ParseIso8601(start, at));
  const int64_t stored = std::stoll(store["last_play_time"].get<std::string>());
  // Packed dates count ten million ticks per second, so a difference of 15,000,000 is 1.5 s.
  const double seconds = static_cast<double>(stored - PackedDate::Pack(at)) / 1e7;
  // The lower bound proves that the clock moved. The upper one leaves room for a slow machine, yet
  // fails if the stored time came from the real date instead of the given start.
  EXPECT_GT(seconds, 0.5);
  EXPECT_LT(seconds, 30.0);
  fs::remove_all(dir);
}

// A live script run as a child whose dump lines are read as it prints them, so a test can act
// between them as a player's system would (a kill, a stop request).
class LiveRun {
 public:
  LiveRun(const fs::path& dir, const std::string& script, const std::string& clock) {
    const std::string scriptFile = (dir / "script.json").string();
    std::ofstream(scriptFile) << script;
    errFile_ = (dir / "stderr.txt").string();
    std::vector<std::string> args = {
        MERGEGAME_BINARY, "--headless", "--live",  "--scene", "1",        "--seed",  "7",
        "--data-dir",     Data(dir),    "--clock", clock,     "--script", scriptFile};
    std::vector<char*> argv;
    for (std::string& a : args) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0) {
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, MERGEGAME_BINARY, &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fdopen(fds[0], "r");
  }
  ~LiveRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (out_ != nullptr) {
      fclose(out_);
    }
  }

  static std::string Data(const fs::path& dir) { return (dir / "data").string(); }

  bool started() const { return pid_ > 0 && out_ != nullptr; }

  // The next dump line, parsed; null at the end of the output.
  nlohmann::json NextDump() {
    char* line = nullptr;
    size_t size = 0;
    nlohmann::json dump;
    if (getline(&line, &size, out_) > 0) {
      dump = nlohmann::json::parse(line);
    }
    free(line);
    return dump;
  }

  void Signal(int signal) { kill(pid_, signal); }

  // The raw wait status.
  int Wait() {
    int status = -1;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  std::string Errors() const {
    std::ifstream in(errFile_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  std::string errFile_{};
};

nlohmann::json StoreOf(const std::string& data) {
  return nlohmann::json::parse(
      Capture(std::string(MERGEGAME_BINARY) + " --data-dir " + data + " --dump-store"));
}

struct LiveFixture : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/mergegame-live-XXXXXX";
    dir = mkdtemp(tmpl);
    // Two equal elements, so a drag merges them.
    std::ofstream(dir / "store.json")
        << R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,",)"
           R"( "elements": "0,0,0,0,0,2,0,0,0,0,", "tutorial_complete": 1, "GDRP": 1})";
    Capture(std::string(MERGEGAME_BINARY) + " --data-dir " + LiveRun::Data(dir) +
            " --import-store " + (dir / "store.json").string());
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(LiveFixture, AKilledLiveScriptLeavesWhatItsFramesCommittedAtTheWindowsPace) {
  LiveRun run(dir,
              R"([{"frames": 2}, {"dump": "start"}, {"drag": {"from": [0, 0], "to": [2, 0]}},
                  {"wait": 0.5}, {"dump": "merged"}, {"wait": 1}, {"dump": "later"},
                  {"wait": 60}])",
              "2026-03-01T09:30:00+01:00");
  ASSERT_TRUE(run.started());
  const nlohmann::json start = run.NextDump();
  ASSERT_EQ(start["tag"], "start") << run.Errors();
  EXPECT_EQ(start["clock"], "2026-03-01T09:30:00.033+01:00");  // two frames
  const nlohmann::json merged = run.NextDump();
  ASSERT_EQ(merged["tag"], "merged") << run.Errors();
  const auto before = std::chrono::steady_clock::now();
  const nlohmann::json later = run.NextDump();
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  ASSERT_EQ(later["tag"], "later") << run.Errors();
  // A second of frames took about a second: the window's pace, not the script's usual rush.
  EXPECT_GT(took, 0.85);
  EXPECT_LT(took, 3.0);
  run.Signal(SIGKILL);
  const int status = run.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));

  // The file itself was played on: the merge reached it at the end of its frame, with no copy
  // written back at the end of a script that never ended.
  const nlohmann::json store = StoreOf(LiveRun::Data(dir));
  EXPECT_EQ(store["elements"], "2,0,0,1,0,") << store.dump();
  EXPECT_EQ(merged["store"]["elements"], "2,0,0,1,0,");
}

TEST_F(LiveFixture, AStopRequestQuitsAsAClosedWindowAndRefusedTapsAreSkipped) {
  LiveRun run(dir,
              R"([{"frames": 2}, {"tap": "MessageBoxLevelUp/ShowAd"}, {"tapCell": [1, 1]},
                  {"dump": "after"}, {"wait": 60}])",
              "2026-03-01T09:30:00Z");
  ASSERT_TRUE(run.started());
  const nlohmann::json after = run.NextDump();
  ASSERT_EQ(after["tag"], "after") << run.Errors();
  const std::string errors = run.Errors();
  EXPECT_NE(errors.find("script: step 2 skipped: tap: "), std::string::npos) << errors;
  EXPECT_NE(errors.find("script: step 3 skipped: tapCell: nothing stands on cell (1, 1)"),
            std::string::npos)
      << errors;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  run.Signal(SIGTERM);
  const int status = run.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of quitting";
  EXPECT_EQ(WEXITSTATUS(status), 0) << run.Errors();

  // Quitting stored the play time of its last frame: after the dump, well before the minute.
  const nlohmann::json store = StoreOf(LiveRun::Data(dir));
  ASSERT_TRUE(store.contains("last_play_time")) << store.dump();
  engine::Clock::TimePoint at{};
  ASSERT_TRUE(engine::ParseIso8601(after["clock"].get<std::string>().c_str(), at));
  const int64_t stored = std::stoll(store["last_play_time"].get<std::string>());
  const double seconds = static_cast<double>(stored - PackedDate::Pack(at)) / 1e7;
  EXPECT_GT(seconds, 0.2);
  EXPECT_LT(seconds, 30.0);
}

TEST_F(LiveFixture, AScriptThatRunsOutQuitsAndAFailureThatIsNoRefusalEndsIt) {
  {
    LiveRun run(dir, R"([{"frames": 2}, {"dump": "start"}, {"wait": 1.2}])",
                "2026-03-01T09:30:00Z");
    ASSERT_TRUE(run.started());
    const nlohmann::json start = run.NextDump();
    ASSERT_EQ(start["tag"], "start") << run.Errors();
    const int status = run.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << run.Errors();
    // The end of the script quit the game, which stored the play time of its last frame.
    const nlohmann::json store = StoreOf(LiveRun::Data(dir));
    engine::Clock::TimePoint at{};
    ASSERT_TRUE(engine::ParseIso8601("2026-03-01T09:30:00Z", at));
    const double seconds =
        static_cast<double>(std::stoll(store["last_play_time"].get<std::string>()) -
                            PackedDate::Pack(at)) /
        1e7;
    EXPECT_NEAR(seconds, 1.0 / 30.0 + 1.2, 0.02) << store.dump();
  }
  LiveRun run(dir, R"([{"frames": 2}, {"screenshot": "/no/such/folder/shot.png"}, {"dump": "x"}])",
              "2026-03-01T09:30:00Z");
  ASSERT_TRUE(run.started());
  EXPECT_TRUE(run.NextDump().is_null());  // nothing after the failed step ran
  const int status = run.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(run.Errors().find("screenshot: cannot write"), std::string::npos) << run.Errors();
}

}  // namespace
