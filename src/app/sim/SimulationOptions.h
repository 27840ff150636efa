#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// How the simulated player visits the game.
enum class SimPlayer {
  Active,  // plays without a break
  Casual,  // three visits of ten minutes a day, at 08:00, 13:00 and 20:00, closed in between
  Idle,    // one visit of five minutes a day, at 20:00
};

// "active", "casual", "idle"; nullopt for anything else.
std::optional<SimPlayer> SimPlayerFromName(const std::string& name);
const char* SimPlayerName(SimPlayer player);

// What --simulate asked for.
struct SimulationOptions {
  double days = 1.0;                // game time to cover, from 08:00 of the first day
  std::optional<double> minutes{};  // --minutes: the same, in minutes (wins over days)
  SimPlayer player = SimPlayer::Casual;
  bool videos = true;  // watches the optional videos (--videos yes|no)
  std::string edition = "lumenta";
  uint32_t seed = 1;
  std::string outDir = "simulation";
  // Skips ahead while nothing the bot would do can happen; off, every frame runs (the reference
  // the jumps are held to).
  bool timeJumps = true;
  bool progressBar = true;  // on standard error, when it is a terminal
  bool chart = true;        // pacing.png through scripts/plot_pacing.py

  double TotalSeconds() const;
};

// One stay in the game: from `start` seconds after the simulation began, for `length` seconds.
struct SimVisit {
  double start = 0.0;
  double length = 0.0;
};

// The visits of a player over totalSeconds of game time, which start at 08:00 of day 0; a visit
// that would run past the end is cut there.
std::vector<SimVisit> VisitsOf(SimPlayer player, double totalSeconds);

}  // namespace app
