#include "game/core/PackedDate.h"

#include <charconv>

#include "engine/services/Clock.h"

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

int64_t TicksSinceYearOne(PackedDate::TimePoint moment) {
  return std::chrono::duration_cast<Ticks>(moment.time_since_epoch()).count() +
         PackedDate::kUnixEpochTicks;
}

PackedDate::TimePoint FromTicksSinceYearOne(int64_t ticks) {
  return PackedDate::TimePoint(std::chrono::duration_cast<PackedDate::TimePoint::duration>(
      Ticks(ticks - PackedDate::kUnixEpochTicks)));
}

}  // namespace

int64_t PackedDate::Pack(TimePoint moment) {
  const uint64_t ticks = static_cast<uint64_t>(TicksSinceYearOne(moment)) & kTicksMask;
  return static_cast<int64_t>(ticks | kLocalKindBit);
}

PackedDate::TimePoint PackedDate::Unpack(int64_t packed, const engine::Clock& clock) {
  const uint64_t bits = static_cast<uint64_t>(packed);
  const TimePoint moment = FromTicksSinceYearOne(static_cast<int64_t>(bits & kTicksMask));
  if ((bits & (kLocalKindBit | kUtcKindBit)) != 0) {
    return moment;
  }
  // Unmarked ticks are a wall-clock reading; the offset at that reading is close enough to
  // the offset at the moment itself.
  return moment - clock.UtcOffset(moment);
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
