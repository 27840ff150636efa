#pragma once

#include <cstddef>
#include <deque>
#include <vector>

// The page's frame timing for ?stats: how long each frame's logic took, over the last few seconds
// of real time, as a median and a 99th percentile. Plain C++, so it is tested on the desktop.
class FrameStats {
 public:
  static constexpr double kWindowSeconds = 5.0;

  struct Summary {
    size_t frames = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double maxMs = 0.0;
  };

  // One frame that ended at `now` (seconds of a steady clock) and took `ms` milliseconds. Frames
  // older than the window are dropped.
  void Add(double now, double ms);
  // Over the frames in the window; all zero when there are none. The percentiles are of the
  // recorded values (nearest rank), so a single slow frame shows in p99 only once 100 are there.
  Summary Summarise() const;

 private:
  struct Sample {
    double at = 0.0;
    double ms = 0.0;
  };
  std::deque<Sample> samples_{};
  mutable std::vector<double> sorted_{};
};
