// Start-up as the player pays for it: a new mergegame process (the binary next to this one) in a
// fresh data folder, headless, running the game scene to its first drawn frame (a screenshot)
// and quitting. Everything counts: loading the program and its libraries, settings, skins,
// texts, fonts, synthesised sounds, the art, the first save. The goal is under 500 ms.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace {

std::string SiblingBinary() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "mergegame" : (self.parent_path() / "mergegame").string();
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  const std::string binary = SiblingBinary();
  char pattern[] = "/tmp/bench-cold-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr || access(binary.c_str(), X_OK) != 0) {
    state.SkipWithError("no mergegame next to the benchmark");
    return;
  }
  const std::filesystem::path dir = made;
  const std::string script = (dir / "first_frame.json").string();
  std::ofstream(script) << R"([{"frames":1},{"screenshot":")" << (dir / "first.png").string()
                        << R"("},{"quit":true}])";
  int run = 0;
  for (auto _ : state) {
    const std::string data = (dir / ("data" + std::to_string(run++))).string();
    const char* argv[] = {binary.c_str(), "--headless", "--scene",      "1",    "--data-dir",
                          data.c_str(),   "--script",   script.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr,
                                    const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("mergegame failed to start and draw its first frame");
      break;
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
