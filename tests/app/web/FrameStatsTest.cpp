/*
 * Checks the figures FrameStats gives for recent frames: Add takes a time in seconds and a
 * duration in milliseconds, and Summarise works on the frames still held. Frames leave by age or
 * by number, and the last two tests take one limit each.
 */
#include "app/web/FrameStats.h"

#include <gtest/gtest.h>

using namespace app;

TEST(FrameStatsTest, NoFramesSummariseAsZero) {
  const FrameStats stats;
  const FrameStats::Summary s = stats.Summarise();
  EXPECT_EQ(s.frames, 0u);
  EXPECT_EQ(s.medianMs, 0.0);
  EXPECT_EQ(s.p99Ms, 0.0);
}

TEST(FrameStatsTest, MedianAndNearestRankPercentile) {
  struct Case {
    std::vector<double> ms;
    double median;
    double p99;
  };
  std::vector<double> hundred;
  for (int i = 1; i <= 100; ++i) {
    hundred.push_back(i);
  }
  std::vector<double> twoHundredWithSpikes(198, 1.0);
  twoHundredWithSpikes.push_back(50.0);
  twoHundredWithSpikes.push_back(60.0);
  // Nearest rank picks the value at rank ceil(0.99 * n): 99 of 100, 198 of 200, and the largest of
  // 4. An even count's median is the mean of the middle two, (2 + 3) / 2 = 2.5.
  const std::vector<Case> cases = {
      {{3.0}, 3.0, 3.0},
      {{4.0, 1.0, 3.0, 2.0}, 2.5, 4.0},
      {hundred, 50.5, 99.0},
      // Two slow frames in two hundred are the top 1%: p99 is the last ordinary one.
      {twoHundredWithSpikes, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    FrameStats stats;
    double t = 0.0;
    for (double ms : c.ms) {
      stats.Add(t, ms);
      t += 0.001;
    }
    const FrameStats::Summary s = stats.Summarise();
    EXPECT_EQ(s.frames, c.ms.size());
    EXPECT_DOUBLE_EQ(s.medianMs, c.median);
    EXPECT_DOUBLE_EQ(s.p99Ms, c.p99);
  }
}

TEST(FrameStatsTest, FramesOlderThanTheWindowAreDropped) {
  FrameStats stats;
  stats.Add(0.0, 100.0);
  stats.Add(1.0, 100.0);
  // Half a second past the window even for the frame at 1.0, so both slow ones go.
  stats.Add(1.0 + FrameStats::kWindowSeconds + 0.5, 2.0);
  const FrameStats::Summary s = stats.Summarise();
  EXPECT_EQ(s.frames, 1u);
  EXPECT_EQ(s.medianMs, 2.0);
  EXPECT_EQ(s.maxMs, 2.0);
}

TEST(FrameStatsTest, KeepsOnlyTheNewestFramesBeyondItsCapacity) {
  FrameStats stats;
  // All inside the window: the capacity alone decides, and the oldest (slow) ones go first.
  for (size_t i = 0; i < FrameStats::kCapacity + 10; ++i) {
    // Ten frames too many, the first ten slow: a single one left would lift maxMs to 100.
    stats.Add(static_cast<double>(i) * 1e-4, i < 10 ? 100.0 : 1.0);
  }
  const FrameStats::Summary s = stats.Summarise();
  EXPECT_EQ(s.frames, FrameStats::kCapacity);
  EXPECT_EQ(s.maxMs, 1.0);
}
