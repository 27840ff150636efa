#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/driver/Script.h"
#include "game/field/ElementData.h"

namespace engine {
class FakeClock;
}

namespace app {

class GameSession;
class SimStepper;
struct GameProbe;

// The simulated player: plays as a sensible person would. It answers every dialog (takes every
// reward; with videos on it watches the optional videos), follows the tutorial, opens boxes and
// chests, merges equal elements (highest rank first), buys a new cell as soon as it can, buys the
// cheapest crystal-shop element it can afford without delaying the cell, takes the shop's free
// and (with videos) advert goods, buys multipliers and, while it waits long for crystals, time
// warps in the coin shop, and when the field is jammed (full, nothing to merge, a chest waiting
// and no cell to buy) destroys its lowest element. It lets the chest fill by itself.
//
// Every choice goes through the driver's steps (taps on the HUD, dialog and shop controls, taps
// and drags on the field, the mouse wheel over a shop list), so the game sees what a player's
// input would make it see.
class Bot {
 public:
  enum class Outcome {
    Acted,    // did something (its frames have run)
    Waiting,  // something is under way (a dialog, an advert, a falling chest): run a frame
    Idle,     // nothing to do until the game changes
    Stuck,    // the same control could not be reached for too long; see error
  };

  Bot(GameSession& session, engine::FakeClock& clock, SimStepper& frames, bool videos);

  Outcome Act(const GameProbe& probe, std::string& error);

  // Seconds of income until the next purchase the bot is saving for becomes affordable;
  // infinity when it is saving for none.
  double SecondsUntilAffordable(const GameProbe& probe) const;
  // What the bot waits for while idle, for the report ("a new cell", "Life 5", ...).
  std::string WaitingFor(const GameProbe& probe) const;

  int64_t destroyedForSpace() const { return destroyedForSpace_; }
  // Set by the simulator while a stall is long: the bot may then warp time with coins.
  void SetStalledSeconds(double seconds) { stalledSeconds_ = seconds; }

 private:
  struct Purchase {
    std::string row{};  // the shop row to tap
    double price = 0.0;
    game::ElementType currency = game::ElementType::Inanimate;
  };

  Outcome Dialog(const GameProbe& probe, const std::string& dialog, std::string& error);
  Outcome CrystalShopDialog(const GameProbe& probe, std::string& error);
  Outcome CoinShopDialog(const GameProbe& probe, std::string& error);
  Outcome Field(const GameProbe& probe, std::string& error);
  Outcome Shopping(const GameProbe& probe, std::string& error);

  // The crystal-shop row the bot would buy now, if any.
  std::optional<std::string> CrystalShopChoice(const GameProbe& probe) const;
  std::optional<std::string> CoinShopChoice(const GameProbe& probe) const;
  // The cheapest element row not yet affordable, and whether any can be bought at once.
  std::optional<Purchase> CheapestElement(const GameProbe& probe, bool affordableOnly) const;
  bool CellAffordable(const GameProbe& probe) const;
  // The next cell can be had now (for crystals, or in the first edition for a video).
  bool CellWithinReach(const GameProbe& probe) const;

  Outcome Tap(const std::string& target, std::string& error);
  Outcome Run(ScriptStep::Action action, std::string& error);
  // Whether the named control shows and can be pressed.
  bool Pressable(const GameProbe& probe, const std::string& target) const;
  // Turns a shop list with the mouse wheel until the row is inside its view; false when it is
  // already there.
  bool ScrollIntoView(const GameProbe& probe, const std::string& row, bool horizontal);

  GameSession* session_ = nullptr;
  engine::FakeClock* clock_ = nullptr;
  SimStepper* frames_ = nullptr;
  bool videos_ = true;
  std::string crystalPlan_{};  // the row to buy in the open crystal shop; empty: close it
  std::string coinPlan_{};
  bool shopVisitDone_ = false;
  int boughtThisVisit_ = 0;
  int refused_ = 0;  // consecutive actions the game refused
  int scrolls_ = 0;  // turns of the wheel for the row being brought into view
  float verticalSign_ = 1.0f;
  int64_t destroyedForSpace_ = 0;
  double stalledSeconds_ = 0.0;
};

}  // namespace app
