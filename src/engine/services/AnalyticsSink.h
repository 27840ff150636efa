#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One parameter value of an analytics event: a text or a 64-bit integer.
using AnalyticsValue = std::variant<std::string, int64_t>;
// The parameters of one event, in the order they were added (the order they are sent in).
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
  std::string provider{};
  std::string name{};
  AnalyticsParameters params{};
};

// Where the game's analytics providers deliver their events: the outside analytics services on a
// device, a file of JSON lines on desktop, memory in tests. Record only buffers: it is called from
// the middle of game logic and must stay cheap. Whatever goes out to a disk or a network happens
// in Flush, which the app calls after the frame's logic (and at focus loss, pause and quit).
//
// Every sink remembers the last kRecentEvents events for the driver's dump, whatever it does with
// them otherwise.
class AnalyticsSink {
 public:
  static constexpr std::size_t kRecentEvents = 50;

  virtual ~AnalyticsSink() = default;

  void Record(std::string_view provider, std::string_view name, const AnalyticsParameters& params);
  // Sends what was recorded since the last flush; at most once per frame.
  virtual void Flush() {}

  // The last kRecentEvents events, oldest first.
  std::vector<AnalyticsEvent> Recent() const;
  // Events recorded since the sink was made.
  uint64_t recordedCount() const { return recorded_; }

 protected:
  // The event just remembered, for a sink that sends events somewhere.
  virtual void Buffer(const AnalyticsEvent& /*event*/) {}

 private:
  // A ring that reuses its strings' storage, so steady recording does not allocate.
  std::array<AnalyticsEvent, kRecentEvents> recent_{};
  std::size_t next_ = 0;
  uint64_t recorded_ = 0;
};

// Keeps events in memory only: the app's sink until a front end installs another.
class MemoryAnalyticsSink final : public AnalyticsSink {};

}  // namespace engine
