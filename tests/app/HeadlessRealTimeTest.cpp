// A headless run without a script plays in real time until it is asked to stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/services/Clock.h"
#include "game/core/PackedDate.h"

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

}  // namespace
