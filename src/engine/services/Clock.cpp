#include "engine/services/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace engine {

std::chrono::seconds SystemClock::UtcOffset(TimePoint at) const {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  return std::chrono::seconds(local.tm_gmtoff);
}

bool ParseIso8601(const char* text, Clock::TimePoint& out, std::chrono::seconds* offset) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
  if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
      used != 19) {
    return false;
  }
  const char* rest = text + used;
  double fraction = 0.0;
  if (*rest == '.') {
    const char* start = rest;
    ++rest;
    while (*rest >= '0' && *rest <= '9') {
      ++rest;
    }
    if (rest == start + 1) {
      return false;
    }
    fraction = std::atof(std::string(start, rest).c_str());
  }
  int zone = 0;
  if (*rest == 'Z') {
    ++rest;
  } else if (*rest == '+' || *rest == '-') {
    int zh = 0, zm = 0, zused = 0;
    if (std::sscanf(rest + 1, "%2d:%2d%n", &zh, &zm, &zused) != 2 || zused != 5 || zh > 23 ||
        zm > 59) {
      return false;
    }
    zone = (zh * 3600 + zm * 60) * (*rest == '-' ? -1 : 1);
    rest += 6;
  }
  if (*rest != '\0' || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) {
    return false;
  }
  using namespace std::chrono;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                           day{static_cast<unsigned>(d)}};
  if (!ymd.ok()) {
    return false;
  }
  const auto secs =
      sys_days{ymd}.time_since_epoch() + hours{h} + minutes{mi} + seconds{s} - seconds{zone};
  out = Clock::TimePoint{duration_cast<Clock::TimePoint::duration>(secs)} +
        duration_cast<Clock::TimePoint::duration>(duration<double>(fraction));
  if (offset) {
    *offset = seconds{zone};
  }
  return true;
}

}  // namespace engine
