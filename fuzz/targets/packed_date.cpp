// The stored moments ("last_save_time", "last_play_time"): any number unpacks without overflow,
// and a moment that unpacks packs and unpacks to itself.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/services/Clock.h"
#include "game/core/PackedDate.h"

using namespace game;

// The first byte sets the clock's offset and the rest is the stored number. It is read as text
// first; when Parse refuses it, the eight bytes after the offset serve as the raw integer instead.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace std::chrono;
  int64_t offsetMinutes = 0;
  if (size >= 1) {
    // Byte 0 gives -896 minutes, 128 gives 0 and 255 gives 889.
    offsetMinutes = (static_cast<int64_t>(data[0]) - 128) * 7;  // about +-15 hours
  }
  const engine::FakeClock clock(engine::Clock::TimePoint(seconds(1704067200)),
                                minutes(offsetMinutes));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // substr throws when its start lies past the end, so empty input starts at 0.
  std::optional<int64_t> packed = PackedDate::Parse(text.substr(size >= 1 ? 1 : 0));
  if (!packed && size >= 9) {
    int64_t raw = 0;
    std::memcpy(&raw, data + 1, sizeof raw);
    packed = raw;
  }
  if (!packed) {
    return 0;
  }
  // Unpack comes before TryUnpack's test, so numbers that TryUnpack refuses also go through Unpack
  // and LocalTicks.
  const PackedDate::TimePoint clamped = PackedDate::Unpack(*packed, clock);
  (void)PackedDate::LocalTicks(clamped, clock);
  if (const auto moment = PackedDate::TryUnpack(*packed, clock)) {
    FUZZ_CHECK(*moment == clamped);
    const int64_t again = PackedDate::Pack(*moment);
    const auto back = PackedDate::TryUnpack(again, clock);
    FUZZ_CHECK(back.has_value());
    // Packing keeps 100 ns ticks.
    FUZZ_CHECK(duration_cast<nanoseconds>(*back - *moment).count() > -100 &&
               duration_cast<nanoseconds>(*back - *moment).count() < 100);
    FUZZ_CHECK(PackedDate::Parse(PackedDate::ToText(again)) == again);
    (void)PackedDate::LocalTicks(*moment, clock);
  }
  return 0;
}
