#pragma once

#include <chrono>

namespace engine {

// The device's local clock. The game measures time away and stores play times with it; tests and
// the driver replace it with a fake.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~Clock() = default;
  // The current moment (UTC based).
  virtual TimePoint Now() const = 0;
  // Offset of local time from UTC at the given moment.
  virtual std::chrono::seconds UtcOffset(TimePoint at) const = 0;
  // False while the device's clock reads a moment a reading cannot hold (before 1677 or after
  // 2262, see kEarliestClockSeconds): Now() is then held at the nearest end of the range and is
  // no moment to measure time away by.
  virtual bool InRange() const { return true; }
  // The current local wall-clock time as seconds since 1970-01-01 00:00 local.
  std::chrono::seconds LocalNow() const {
    const TimePoint now = Now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()) +
           UtcOffset(now);
  }
};

// The real clock with the machine's time zone. Read in whole seconds first, so a clock set far
// outside the range (the year 9999) is held at the range's end instead of wrapping round to a
// moment that looks real.
class SystemClock final : public Clock {
 public:
  TimePoint Now() const override;
  std::chrono::seconds UtcOffset(TimePoint at) const override;
  bool InRange() const override;
};

// A clock that stands still until moved; its local time is UTC unless an offset is given.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(TimePoint start = TimePoint{}, std::chrono::seconds offset = {})
      : now_(start), offset_(offset) {}
  TimePoint Now() const override { return now_; }
  std::chrono::seconds UtcOffset(TimePoint) const override { return offset_; }
  bool InRange() const override { return inRange_; }
  void Set(TimePoint t) { now_ = t; }
  // Plays a device clock set outside the range a reading holds.
  void SetInRange(bool inRange) { inRange_ = inRange; }
  void Advance(std::chrono::duration<double> d) {
    now_ += std::chrono::duration_cast<TimePoint::duration>(d);
  }

 private:
  TimePoint now_{};
  std::chrono::seconds offset_{};
  bool inRange_ = true;
};

// The moments a clock reading can hold: the system clock counts nanoseconds in 64 bits, from
// 1677-09-21 to 2262-04-11. Kept a day inside both ends, so an offset added to a reading still
// fits.
inline constexpr std::chrono::seconds kEarliestClockSeconds{-9223372036LL + 86400};
inline constexpr std::chrono::seconds kLatestClockSeconds{9223372036LL - 86400};

// True when moving the reading by `by` stays inside the clock's range.
bool CanAdvanceClock(Clock::TimePoint from, std::chrono::duration<double> by);

// Parses "YYYY-MM-DDTHH:MM:SS" with an optional ".fff" and an optional "Z" or "+HH:MM"/"-HH:MM":
// digits exactly where the form has them, nothing else. Without a zone the moment is read as
// UTC. False when the text is not such a moment or lies outside the clock's range.
bool ParseIso8601(const char* text, Clock::TimePoint& out, std::chrono::seconds* offset = nullptr);

}  // namespace engine
