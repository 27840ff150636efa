#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Clock;
}

namespace game {

// The stored form of a moment: a signed 64-bit number whose bit 63 marks a local time, bit 62 is
// clear and bits 0 to 61 count 100-nanosecond ticks of the moment in UTC since 0001-01-01
// 00:00:00. Written as decimal text, so a packed local time reads as a negative number.
class PackedDate {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // Ticks from 0001-01-01 to 1970-01-01, the clock's epoch.
  static constexpr int64_t kUnixEpochTicks = 621355968000000000;
  static constexpr uint64_t kLocalKindBit = uint64_t{1} << 63;
  static constexpr uint64_t kUtcKindBit = uint64_t{1} << 62;
  static constexpr uint64_t kTicksMask = kUtcKindBit - 1;
  // The last tick of 9999-12-31, the end of the years a packed date covers.
  static constexpr int64_t kLastTicks = 3155378975999999999;

  // The moment (a UTC clock reading) packed as a local time.
  static int64_t Pack(TimePoint moment);
  // The UTC moment of a packed value. A value without the local mark and without the UTC mark
  // holds wall-clock ticks of the device's zone; the clock tells their offset.
  // Values whose moment the clock cannot hold (before 1677, after 2262, beyond year 9999) come
  // out as the nearest moment it can; use TryUnpack to tell them apart.
  static TimePoint Unpack(int64_t packed, const engine::Clock& clock);
  // The moment, or nothing when the value cannot be one the clock holds: a stored date like
  // that is damaged and counts as missing.
  static std::optional<TimePoint> TryUnpack(int64_t packed, const engine::Clock& clock);
  // The moment's wall-clock reading in the device's zone, as ticks since 0001-01-01.
  static int64_t LocalTicks(TimePoint moment, const engine::Clock& clock);

  static std::string ToText(int64_t packed);
  // The whole text as a signed 64-bit decimal number, or nothing when it is not one.
  static std::optional<int64_t> Parse(std::string_view text);
};

}  // namespace game
