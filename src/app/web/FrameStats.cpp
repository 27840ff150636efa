/*
 * Keeps recent frame times in a ring that starts at first_ and holds count_ samples, and sorts a
 * copy of them only when a summary is asked for.
 */
#include "app/web/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace app {

FrameStats::FrameStats() : ring_(kCapacity) {
  sorted_.reserve(kCapacity);
}

void FrameStats::Add(double now, double ms) {
  // A full ring gives up its oldest sample first, because the slot written next is that sample's.
  if (count_ == kCapacity) {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
  ring_[(first_ + count_) % kCapacity] = {now, ms};
  ++count_;
  while (count_ > 0 && At(0).at < now - kWindowSeconds) {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
}

FrameStats::Summary FrameStats::Summarise() const {
  Summary summary;
  summary.frames = count_;
  if (count_ == 0) {
    return summary;
  }
  sorted_.clear();
  for (size_t i = 0; i < count_; ++i) {
    sorted_.push_back(At(i).ms);
  }
  std::sort(sorted_.begin(), sorted_.end());
  const size_t n = sorted_.size();
  summary.medianMs = n % 2 == 1 ? sorted_[n / 2] : (sorted_[n / 2 - 1] + sorted_[n / 2]) / 2.0;
  // Nearest rank: the smallest value with at least 99% of the frames at or below it.
  const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
  // With 150 frames the rank is ceil(148.5) = 149, so index 148, the second slowest.
  summary.p99Ms = sorted_[std::max<size_t>(rank, 1) - 1];
  summary.maxMs = sorted_.back();
  return summary;
}

}  // namespace app
