/*
 * Copies each event into a fixed ring and then offers it to the subclass through Buffer. next_ is
 * the slot to write next, which is also the oldest one once the ring is full.
 */
#include "engine/services/AnalyticsSink.h"

namespace engine {

void AnalyticsSink::Record(std::string_view provider, std::string_view name,
                           const AnalyticsParameters& params) {
  AnalyticsEvent& slot = recent_[next_];
  slot.provider.assign(provider);
  slot.name.assign(name);
  // Element-wise assignment keeps the slot's parameter strings and their storage.
  slot.params.resize(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    slot.params[i].first.assign(params[i].first);
    slot.params[i].second = params[i].second;
  }
  next_ = (next_ + 1) % kRecentEvents;
  ++recorded_;
  // The reference points into the ring and is overwritten kRecentEvents records later, so a sink
  // that sends later needs its own copy.
  Buffer(slot);
}

std::vector<AnalyticsEvent> AnalyticsSink::Recent() const {
  const std::size_t count =
      recorded_ < kRecentEvents ? static_cast<std::size_t>(recorded_) : kRecentEvents;
  std::vector<AnalyticsEvent> out;
  out.reserve(count);
  // After 53 records next_ is 3, the oldest slot; after 2 records this gives 0.
  const std::size_t first = (next_ + kRecentEvents - count) % kRecentEvents;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(recent_[(first + i) % kRecentEvents]);
  }
  return out;
}

}  // namespace engine
