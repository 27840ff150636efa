#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/sim/SimulationOptions.h"

namespace game {
class EventManager;
}

namespace app {

struct GameProbe;

// What a simulated run shows the studio: it hears the game's bus while a visit runs and writes
//   timeline.csv  one row a played minute (level, experience, balances, income per second,
//                 multiplier, cells, the highest rank of each family, elements, adverts seen,
//                 coins spent);
//   events.jsonl  one line per level-up, unlock, new cell, purchase, advert and long wait;
//   report.md     minutes to each level and rank, the first purchase of each kind, the longest
//                 waits with nothing to do, adverts per hour and the first hour's figures.
// Everything is a function of the game's own time, so two runs with one seed write the same
// files.
class PacingLog {
 public:
  PacingLog(const SimulationOptions& options, std::FILE* timeline, std::FILE* events);
  PacingLog(const PacingLog&) = delete;
  PacingLog& operator=(const PacingLog&) = delete;
  ~PacingLog();

  // The visit's game starts and ends; `clockSeconds` counts from 00:00 of day 0.
  void Attach(const GameProbe& probe);
  void Detach();
  // Before each step: where the game's time stands.
  void SetTime(double playedSeconds, double clockSeconds) {
    played_ = playedSeconds;
    clock_ = clockSeconds;
  }
  void Row(const GameProbe& probe);
  // A wait with nothing to do has ended after `seconds`.
  void Wait(double seconds, const std::string& waitingFor);
  void SetDestroyedForSpace(int64_t count) { destroyedForSpace_ = count; }
  void Visit(int index, bool start);

  // report.md's text.
  std::string Report(const GameProbe* last) const;

  int64_t interstitials() const { return interstitials_; }
  int64_t rewarded() const { return rewarded_; }

 private:
  struct Moment {
    double played = 0.0;  // seconds of play
    double clock = 0.0;   // seconds from 00:00 of day 0
  };
  struct Waited {
    Moment at{};
    double seconds = 0.0;
    std::string waitingFor{};
  };

  void Event(const std::string& kind, const std::string& fields);
  void First(const std::string& kind, const std::string& what);
  void OnLevelUp();
  void OnUnlock();
  void OnElementPurchased();
  void OnBonusChest();
  void OnBoost();
  void OnCoinShop();
  void OnCell();
  void OnInterstitial();
  void OnRewarded();
  void OnCoins();

  Moment Now() const { return {played_, clock_}; }
  static std::string Clock(double clockSeconds);
  static std::string Minutes(double playedSeconds);

  SimulationOptions options_;
  std::FILE* timeline_ = nullptr;
  std::FILE* events_ = nullptr;
  const GameProbe* probe_ = nullptr;
  game::EventManager* bus_ = nullptr;
  double played_ = 0.0;
  double clock_ = 0.0;
  int32_t level_ = 1;
  int32_t maxRank_[2] = {-1, -1};
  int32_t cells_ = 0;
  double coins_ = 0.0;
  double coinsSpent_ = 0.0;
  int64_t interstitials_ = 0;
  int64_t rewarded_ = 0;
  int64_t destroyedForSpace_ = 0;
  int64_t rows_ = 0;
  std::map<int32_t, Moment> levels_{};
  std::map<int32_t, Moment> ranks_[2]{};
  std::vector<std::pair<std::string, std::pair<Moment, std::string>>> firsts_{};
  std::vector<Waited> waits_{};  // the longest, longest first
  // The first hour of play.
  bool hourTaken_ = false;
  int32_t cellsAtHour_ = 0;
  int64_t interstitialsAtHour_ = 0;
  int64_t destroyedAtHour_ = 0;
};

}  // namespace app
