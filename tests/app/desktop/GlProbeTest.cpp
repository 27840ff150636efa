#include "app/desktop/GlProbe.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace app_test {
namespace {

// SDL's dummy video for the child while a test runs; the environment as it was afterwards.
struct DummyVideo {
  DummyVideo() {
    const char* was = getenv("SDL_VIDEODRIVER");
    had = was != nullptr;
    if (had) {
      before = was;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  ~DummyVideo() {
    if (had) {
      setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }
  bool had = false;
  std::string before;
};

// Where the child cannot open a GL context (SDL's dummy video: no window system at all), the
// probe answers nothing, soon, and leaves no child behind; the window then decides as before.
TEST(GlProbeTest, WithoutAGlContextItKnowsNothingAndLeavesNoChild) {
  DummyVideo video;
  const auto start = std::chrono::steady_clock::now();
  {
    app::GlProbe probe;
    probe.Start();
    EXPECT_FALSE(probe.Wait(5000).has_value());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  int status = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// A probe never started, or dropped before its answer, waits for nothing.
TEST(GlProbeTest, UnstartedOrDroppedProbesNeitherWaitNorLinger) {
  app::GlProbe unstarted;
  EXPECT_FALSE(unstarted.Wait(1000).has_value());
  DummyVideo video;
  {
    app::GlProbe dropped;
    dropped.Start();
  }
  int status = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
}

}  // namespace
}  // namespace app_test
