#pragma once

#include <cstddef>
#include <vector>

namespace app {

// The page's frame timing for ?stats: how long each frame's logic took, over the last few seconds
// of real time, as a median and a 99th percentile. Plain C++, so it is tested on the desktop.
// Holds at most kCapacity frames (five seconds at 240 frames a second) in buffers reserved once,
// so a steady frame allocates nothing.
class FrameStats {
 public:
  static constexpr double kWindowSeconds = 5.0;
  static constexpr size_t kCapacity = 1200;

  struct Summary {
    size_t frames = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double maxMs = 0.0;
  };

  FrameStats();

  // One frame that ended at `now` (seconds of a steady clock) and took `ms` milliseconds. Frames
  // older than the window, and the oldest beyond kCapacity, are dropped.
  void Add(double now, double ms);
  // Over the frames kept; all zero when there are none. The percentiles are of the recorded
  // values (nearest rank), so a single slow frame shows in p99 only once 100 are there.
  Summary Summarise() const;

 private:
  struct Sample {
    double at = 0.0;
    double ms = 0.0;
  };
  const Sample& At(size_t i) const { return ring_[(first_ + i) % kCapacity]; }

  std::vector<Sample> ring_{};
  size_t first_ = 0;
  size_t count_ = 0;
  mutable std::vector<double> sorted_{};
};

}  // namespace app
