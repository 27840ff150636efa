#include "game/core/PackedDate.h"

#include <charconv>

#include "engine/services/Clock.h"

namespace game {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

int64_t TicksSinceYearOne(PackedDate::TimePoint moment) {
  return std::chrono::duration_cast<Ticks>(moment.time_since_epoch()).count() +
         PackedDate::kUnixEpochTicks;
}

// Seconds since 1970 of a tick count since year one, without overflow for any 62-bit count.
int64_t SecondsSinceEpoch(int64_t ticksSinceYearOne) {
  return (ticksSinceYearOne - PackedDate::kUnixEpochTicks) / 10000000;
}

PackedDate::TimePoint FromTicksSinceYearOne(int64_t ticks) {
  return PackedDate::TimePoint(std::chrono::duration_cast<PackedDate::TimePoint::duration>(
      Ticks(ticks - PackedDate::kUnixEpochTicks)));
}

bool ClockHolds(int64_t seconds) {
  return seconds >= engine::kEarliestClockSeconds.count() &&
         seconds <= engine::kLatestClockSeconds.count();
}

}  // namespace

int64_t PackedDate::Pack(TimePoint moment) {
  const uint64_t ticks = static_cast<uint64_t>(TicksSinceYearOne(moment)) & kTicksMask;
  return static_cast<int64_t>(ticks | kLocalKindBit);
}

std::optional<PackedDate::TimePoint> PackedDate::TryUnpack(int64_t packed,
                                                           const engine::Clock& clock) {
  const uint64_t bits = static_cast<uint64_t>(packed);
  const auto ticks = static_cast<int64_t>(bits & kTicksMask);
  if (ticks > kLastTicks) {
    return std::nullopt;
  }
  const int64_t seconds = SecondsSinceEpoch(ticks);
  if (!ClockHolds(seconds)) {
    return std::nullopt;
  }
  const TimePoint moment = FromTicksSinceYearOne(ticks);
  if ((bits & (kLocalKindBit | kUtcKindBit)) != 0) {
    return moment;
  }
  // Unmarked ticks are a wall-clock reading; the offset at that reading is close enough to
  // the offset at the moment itself. The range keeps a day to spare for it, and the moment
  // itself must still be one the clock holds, or packing it again would not read back.
  const TimePoint utc = moment - clock.UtcOffset(moment);
  if (!ClockHolds(std::chrono::floor<std::chrono::seconds>(utc.time_since_epoch()).count())) {
    return std::nullopt;
  }
  return utc;
}

PackedDate::TimePoint PackedDate::Unpack(int64_t packed, const engine::Clock& clock) {
  if (const auto moment = TryUnpack(packed, clock)) {
    return *moment;
  }
  const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(packed) & kTicksMask);
  const bool early = ticks < kUnixEpochTicks;
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
      early ? engine::kEarliestClockSeconds : engine::kLatestClockSeconds));
}

int64_t PackedDate::LocalTicks(TimePoint moment, const engine::Clock& clock) {
  return TicksSinceYearOne(moment) +
         std::chrono::duration_cast<Ticks>(clock.UtcOffset(moment)).count();
}

std::string PackedDate::ToText(int64_t packed) {
  return std::to_string(packed);
}

std::optional<int64_t> PackedDate::Parse(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace game
