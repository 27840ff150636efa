/*
 * Turns a player's name into a visiting pattern, and that pattern into a list of visits in seconds
 * from the start of the simulation. The list is in time order and its visits do not overlap, so a
 * caller can play them one after another.
 */
#include "app/sim/SimulationOptions.h"

#include <algorithm>

namespace app {

namespace {

constexpr double kDay = 86400.0;
constexpr double kHour = 3600.0;
// The simulation starts at this hour of day 0; visits are placed by the hour of the day.
constexpr double kStartHour = 8.0;

}  // namespace

std::optional<SimPlayer> SimPlayerFromName(const std::string& name) {
  if (name == "active") {
    return SimPlayer::Active;
  }
  if (name == "casual") {
    return SimPlayer::Casual;
  }
  if (name == "idle") {
    return SimPlayer::Idle;
  }
  return std::nullopt;
}

const char* SimPlayerName(SimPlayer player) {
  switch (player) {
    case SimPlayer::Active:
      return "active";
    case SimPlayer::Casual:
      return "casual";
    case SimPlayer::Idle:
      return "idle";
  }
  return "casual";
}

double SimulationOptions::TotalSeconds() const {
  return minutes ? *minutes * 60.0 : days * kDay;
}

std::vector<SimVisit> VisitsOf(SimPlayer player, double totalSeconds) {
  std::vector<SimVisit> visits;
  if (totalSeconds <= 0.0) {
    return visits;
  }
  if (player == SimPlayer::Active) {
    visits.push_back({0.0, totalSeconds});
    return visits;
  }
  std::vector<double> hours;
  double length = 0.0;
  if (player == SimPlayer::Casual) {
    hours = {8.0, 13.0, 20.0};
    length = 600.0;
  } else {
    hours = {20.0};
    length = 300.0;
  }
  for (int day = 0;; ++day) {
    for (double hour : hours) {
      // Casual over one day: 08:00 gives 0 s, 13:00 gives 18000 and 20:00 gives 43200; 08:00 of
      // the next day gives 86400, which reaches the total, so three visits come back.
      const double start = day * kDay + (hour - kStartHour) * kHour;
      if (start < 0.0) {
        continue;
      }
      // The way out of the endless loop; it relies on the hours being listed in rising order.
      if (start >= totalSeconds) {
        return visits;
      }
      visits.push_back({start, std::min(length, totalSeconds - start)});
    }
  }
}

}  // namespace app
