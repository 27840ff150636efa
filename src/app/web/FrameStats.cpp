#include "app/web/FrameStats.h"

#include <algorithm>
#include <cmath>

void FrameStats::Add(double now, double ms) {
  samples_.push_back({now, ms});
  while (!samples_.empty() && samples_.front().at < now - kWindowSeconds) {
    samples_.pop_front();
  }
}

FrameStats::Summary FrameStats::Summarise() const {
  Summary summary;
  summary.frames = samples_.size();
  if (samples_.empty()) {
    return summary;
  }
  sorted_.clear();
  for (const Sample& s : samples_) {
    sorted_.push_back(s.ms);
  }
  std::sort(sorted_.begin(), sorted_.end());
  const size_t n = sorted_.size();
  summary.medianMs = n % 2 == 1 ? sorted_[n / 2] : (sorted_[n / 2 - 1] + sorted_[n / 2]) / 2.0;
  // Nearest rank: the smallest value with at least 99% of the frames at or below it.
  const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
  summary.p99Ms = sorted_[std::max<size_t>(rank, 1) - 1];
  summary.maxMs = sorted_.back();
  return summary;
}
