#pragma once

#include <cstdint>
#include <string>

#include "app/cli/AppError.h"
#include "app/sim/SimulationOptions.h"

namespace app {

struct SimulationResult {
  double simulatedSeconds = 0.0;  // game time covered, open or closed
  double playedSeconds = 0.0;     // game time with the game open
  double realSeconds = 0.0;       // wall time the run took
  int64_t frames = 0;             // frames of play, jumped or run
  int64_t steps = 0;              // App::Step calls that made them
  int visits = 0;
};

// The balance lab: plays the real game (GameSession and the game scene every front end plays,
// the local advert network at full fill, an in-memory store carried from visit to visit as the
// device keeps it) under the Bot for the options' game time, and writes timeline.csv,
// events.jsonl, report.md and (with options.chart) pacing.png into options.outDir.
//
// Each visit opens the game anew on the stored progress at its moment of the game's clock, plays
// it, and quits it, so the game counts the time away and offers its offline earnings as it would
// on a phone. While nothing the bot would do can happen the game's time jumps ahead (SimStepper)
// to the next moment something can: a chest, an affordable purchase, the end of a boost, the
// next timeline row.
//
// At every step it checks that no element stands on two cells and that every balance is finite
// and not negative; once a game hour of play that the store survives a save to SQLite and a load;
// after the first hour that resident memory has grown by less than 1 MiB. The first broken rule
// ends the run: false with it in error.
bool RunSimulation(const SimulationOptions& options, SimulationResult& result, AppError& error);

}  // namespace app
