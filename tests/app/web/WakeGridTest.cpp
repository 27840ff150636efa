#include "app/web/WakeGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace app_test {
namespace {

using app::WakeGrid;
using Kind = WakeGrid::Ask::Kind;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kFrameMs = 1000.0 / 60.0;

// The browser as the grid sees it: animation frames on a 60 Hz vsync (a frame asked for comes on
// the next one), timers that fire when they are due, and the game's pacing after each step
// (seconds to the next step).
struct Page {
  WakeGrid grid;
  double timerAt = -1.0;
  bool frameAsked = false;
  int steps = 0;
  std::vector<double> stepTimes{};

  explicit Page(bool everyFrame = false) : grid(everyFrame) {}

  void Schedule(double now) {
    const WakeGrid::Ask ask = grid.Schedule(now);
    if (ask.kind == Kind::Frame) {
      frameAsked = true;
      timerAt = -1.0;
    } else if (ask.kind == Kind::Timer) {
      timerAt = now + ask.delayMs;
    }
  }
  // Runs the page from `from` to `to` ms; `pacing(now)` is the wait the game asks after a step.
  template <typename Pacing>
  void Run(double from, double to, Pacing pacing) {
    for (int n = 0;; ++n) {
      const double vsync = from + n * kFrameMs;
      if (vsync >= to) {
        break;
      }
      if (timerAt >= 0.0 && timerAt <= vsync) {
        const double at = timerAt;
        timerAt = -1.0;
        grid.OnTimer();
        Schedule(at);
      }
      if (!frameAsked) {
        continue;
      }
      frameAsked = false;
      if (grid.OnFrame(vsync)) {
        ++steps;
        stepTimes.push_back(vsync);
        grid.Stepped(vsync, pacing(vsync), kFrame);
      }
      Schedule(vsync);
    }
  }
};

TEST(WakeGridTest, AnIdlePageStepsOnItsDueTimesAndAsksForFewFrames) {
  struct Case {
    const char* name;
    double wait;   // seconds the game asks after every step
    int minSteps;  // over 10 s
    int maxSteps;
    int maxFrames;  // animation frames asked for
  };
  const Case cases[] = {
      {"idle cap", 0.25, 37, 41, 42},
      {"a timer in a second", 1.0, 9, 11, 12},
      {"something moves every frame", kFrame, 599, 601, 602},
      {"a pop-up at 20 Hz", 0.05, 149, 201, 202},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page;
    page.Schedule(0.0);
    page.Run(0.0, 10000.0, [&](double) { return c.wait; });
    EXPECT_GE(page.steps, c.minSteps);
    EXPECT_LE(page.steps, c.maxSteps);
    EXPECT_LE(page.grid.counts().requests, static_cast<uint64_t>(c.maxFrames));
    // A step is never early, nor late by more than a frame.
    for (size_t i = 1; i < page.stepTimes.size(); ++i) {
      const double gap = page.stepTimes[i] - page.stepTimes[i - 1];
      EXPECT_GE(gap, std::max(c.wait * 1000.0 - WakeGrid::kSlackMs, kFrameMs - 0.01)) << i;
      EXPECT_LE(gap, std::max(c.wait * 1000.0, kFrameMs) + kFrameMs + 0.01) << i;
    }
    EXPECT_EQ(page.grid.counts().idle, 0u) << "no frame came for nothing";
  }
}

TEST(WakeGridTest, AFrameThatComesBeforeAnythingIsDueReturnsAtOnce) {
  WakeGrid grid;
  EXPECT_EQ(grid.Schedule(0.0).kind, Kind::Frame);
  EXPECT_TRUE(grid.OnFrame(0.0)) << "the first frame steps";
  grid.Stepped(0.0, 0.25, kFrame);
  const WakeGrid::Ask sleep = grid.Schedule(1.0);
  EXPECT_EQ(sleep.kind, Kind::Timer);
  EXPECT_NEAR(sleep.delayMs, 250.0 - 1.0, 1e-9);
  EXPECT_EQ(grid.Schedule(2.0).kind, Kind::Nothing) << "the timer is set already";
  // A frame asked for by someone else, long before the step is due.
  EXPECT_FALSE(grid.OnFrame(100.0));
  EXPECT_EQ(grid.counts().idle, 1u);
  EXPECT_EQ(grid.counts().steps, 1u);
  // The timer fires when the step is due; the frame after it steps.
  grid.OnTimer();
  EXPECT_EQ(grid.Schedule(248.0).kind, Kind::Frame);
  EXPECT_TRUE(grid.OnFrame(250.5));
  EXPECT_EQ(grid.counts().idle, 1u);
}

TEST(WakeGridTest, AFrameAskedForOnceTheStepIsDueStepsWhateverItsTime) {
  WakeGrid grid;
  grid.Schedule(0.0);
  grid.OnFrame(0.0);
  grid.Stepped(0.0, 0.25, kFrame);
  grid.Schedule(1.0);
  grid.OnTimer();
  EXPECT_EQ(grid.Schedule(249.0).kind, Kind::Frame);
  // The display's frame began before the timer fired.
  EXPECT_TRUE(grid.OnFrame(240.0));
  // One asked for a frame ahead (the display's next frame is due then) waits for its time.
  grid.Stepped(240.0, kFrame, kFrame);
  EXPECT_EQ(grid.Schedule(245.0).kind, Kind::Frame);
  EXPECT_FALSE(grid.OnFrame(250.0));
  EXPECT_EQ(grid.Schedule(251.0).kind, Kind::Frame);
  EXPECT_TRUE(grid.OnFrame(256.7));
}

TEST(WakeGridTest, InputWakesTheNextFrameOverASleepingTimer) {
  WakeGrid grid;
  grid.Schedule(0.0);
  grid.OnFrame(0.0);
  grid.Stepped(0.0, 0.25, kFrame);
  EXPECT_EQ(grid.Schedule(1.0).kind, Kind::Timer);
  grid.Wake();
  EXPECT_EQ(grid.Schedule(40.0).kind, Kind::Frame);
  EXPECT_FALSE(grid.timerSet()) << "the caller drops the timer";
  EXPECT_TRUE(grid.OnFrame(50.0));
}

TEST(WakeGridTest, AHiddenPageAsksForNothingAndNeverSteps) {
  WakeGrid grid;
  grid.Schedule(0.0);
  grid.OnFrame(0.0);
  grid.Stepped(0.0, kFrame, kFrame);
  EXPECT_EQ(grid.Schedule(1.0).kind, Kind::Frame);
  grid.SetHidden(true);
  // The frame asked for before comes all the same; it does nothing and asks for no other.
  EXPECT_FALSE(grid.OnFrame(16.0));
  grid.Wake();
  EXPECT_EQ(grid.Schedule(17.0).kind, Kind::Nothing);
  const WakeGrid::Counts hidden = grid.counts();
  grid.SetHidden(false);
  EXPECT_EQ(grid.Schedule(5000.0).kind, Kind::Frame);
  EXPECT_TRUE(grid.OnFrame(5010.0)) << "shown again: the next frame steps";
  EXPECT_EQ(hidden.requests, 2u) << "the first frame and the one asked before hiding";
  EXPECT_EQ(hidden.steps, 1u);
}

TEST(WakeGridTest, EveryFrameStepsOnEveryFrameForComparison) {
  Page page(true);
  page.Schedule(0.0);
  page.Run(0.0, 1000.0, [](double) { return 0.25; });
  EXPECT_NEAR(page.steps, 60, 1);
}

TEST(WakeGridTest, AStoppedLoopAsksForNothing) {
  WakeGrid grid;
  grid.Stop();
  EXPECT_EQ(grid.Schedule(0.0).kind, Kind::Nothing);
  EXPECT_FALSE(grid.OnFrame(0.0));
}

}  // namespace
}  // namespace app_test
