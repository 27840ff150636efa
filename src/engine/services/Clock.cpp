/*
 * Reads the system's real-time clock, held between a fixed earliest and latest second, and turns
 * ISO 8601 text into time points under the same limits. The parser moves one cursor through the
 * text with two small helpers, checks the ranges afterwards and writes its results last, so a
 * refused text leaves the caller's values untouched.
 */
#include "engine/services/Clock.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace engine {

Clock::TimePoint SystemClock::Now() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const auto seconds = static_cast<long long>(now.tv_sec);
  // Compared in whole seconds before converting, because an extreme system time might not fit the
  // finer unit of TimePoint.
  if (seconds < kEarliestClockSeconds.count()) {
    return TimePoint(kEarliestClockSeconds);
  }
  if (seconds > kLatestClockSeconds.count()) {
    return TimePoint(kLatestClockSeconds);
  }
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
      std::chrono::seconds(seconds) + std::chrono::nanoseconds(now.tv_nsec)));
}

// Tells whether Now has to clamp; it takes its own reading of the clock.
bool SystemClock::InRange() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const auto seconds = static_cast<long long>(now.tv_sec);
  return seconds >= kEarliestClockSeconds.count() && seconds <= kLatestClockSeconds.count();
}

// The offset in force at the given moment, not now, so daylight saving time follows the argument.
std::chrono::seconds SystemClock::UtcOffset(TimePoint at) const {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  return std::chrono::seconds(local.tm_gmtoff);
}

namespace {

// Exactly `count` decimal digits at text; advances text past them.
bool Digits(const char*& text, int count, int& out) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    // The terminating zero is no digit, so a short text stops here and is not read past its end.
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
    value = value * 10 + (text[i] - '0');
  }
  text += count;
  out = value;
  return true;
}

bool Literal(const char*& text, char c) {
  if (*text != c) {
    return false;
  }
  ++text;
  return true;
}

}  // namespace

bool CanAdvanceClock(Clock::TimePoint from, std::chrono::duration<double> by) {
  using namespace std::chrono;
  if (!(by.count() == by.count())) {
    return false;  // NaN
  }
  // Summed as floating-point seconds, so a huge step lands outside the limits instead of
  // overflowing an integer.
  const double target = duration<double>(from.time_since_epoch()).count() + by.count();
  return target >= static_cast<double>(kEarliestClockSeconds.count()) &&
         target <= static_cast<double>(kLatestClockSeconds.count());
}

// The fraction and the zone may be absent; without a zone the time counts as UTC. The offset
// pointer may be null.
bool ParseIso8601(const char* text, Clock::TimePoint& out, std::chrono::seconds* offset) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const char* rest = text;
  if (!Digits(rest, 4, y) || !Literal(rest, '-') || !Digits(rest, 2, mo) || !Literal(rest, '-') ||
      !Digits(rest, 2, d) || !Literal(rest, 'T') || !Digits(rest, 2, h) || !Literal(rest, ':') ||
      !Digits(rest, 2, mi) || !Literal(rest, ':') || !Digits(rest, 2, s)) {
    return false;
  }
  int64_t fractionNanos = 0;
  if (*rest == '.') {
    ++rest;
    int digits = 0;
    // The first digit is worth 100,000,000 ns, so ".25" gives 250,000,000. After nine digits the
    // scale is 0: further digits are accepted but add nothing.
    int64_t scale = 100000000;
    for (; *rest >= '0' && *rest <= '9'; ++rest, ++digits) {
      fractionNanos += (*rest - '0') * scale;
      scale /= 10;
    }
    if (digits == 0) {
      return false;
    }
  }
  int zone = 0;
  if (*rest == 'Z') {
    ++rest;
  } else if (*rest == '+' || *rest == '-') {
    const int sign = *rest == '-' ? -1 : 1;
    ++rest;
    int zh = 0, zm = 0;
    if (!Digits(rest, 2, zh) || !Literal(rest, ':') || !Digits(rest, 2, zm) || zh > 23 || zm > 59) {
      return false;
    }
    // Subtracted below to reach UTC: 12:00:00+02:00 has zone 7200 and becomes 10:00:00.
    zone = (zh * 3600 + zm * 60) * sign;
  }
  // Second 60 is let through for leap seconds and comes out as the first second of the next
  // minute.
  if (*rest != '\0' || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) {
    return false;
  }
  using namespace std::chrono;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                           day{static_cast<unsigned>(d)}};
  // Refuses days the month lacks, such as 30 February, which the plain range check lets pass.
  if (!ymd.ok()) {
    return false;
  }
  // In whole seconds first: a year the clock cannot hold must be refused, not wrapped.
  const seconds secs = duration_cast<seconds>(sys_days{ymd}.time_since_epoch()) + hours{h} +
                       minutes{mi} + seconds{s} - seconds{zone};
  if (secs < kEarliestClockSeconds || secs > kLatestClockSeconds) {
    return false;
  }
  out = Clock::TimePoint{duration_cast<Clock::TimePoint::duration>(secs)} +
        duration_cast<Clock::TimePoint::duration>(nanoseconds{fractionNanos});
  if (offset) {
    *offset = seconds{zone};
  }
  return true;
}

}  // namespace engine
