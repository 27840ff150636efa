/*
 * Turns what happens in a simulated game into a CSV timeline, a stream of JSON events and a final
 * Markdown report. While attached, it listens on the scene's event bus; the handlers compare the
 * probe's current values with the last ones seen, write event lines and remember the moments for
 * the report. Timeline rows, visits and waits come from direct calls instead. Everything is
 * stamped with two times, seconds played and the game's clock. Detach must run while the bus still
 * exists, and the collected history survives it, so one log can span several attachments.
 */
#include "app/sim/PacingLog.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <sstream>

#include "app/sim/GameProbe.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/core/EventManager.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/services/AdProvider.h"
#include "game/shops/CoinShop.h"
#include "game/shops/Commodity.h"

namespace app {

namespace {

using game::ElementType;
using game::GameEvent;

// Bounds the report's list of waits: Wait adds one entry and drops the shortest once there are
// more than this.
constexpr size_t kWaitsKept = 10;
constexpr double kLongWait = 60.0;  // seconds; shorter waits are not stall events

// The order must match the numeric values of ElementType, because OnUnlock casts the same index to
// the enum and uses it for maxRank_ and ranks_.
const char* kFamilies[2] = {"Inanimate", "Life"};

// Six significant digits keep the report's tables short, so large values turn to exponents:
// 1234567 becomes 1.23457e+06.
std::string Number(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

}  // namespace

// The header is written at once, and its columns must stay in step with the values printed by Row.
// Both files must be open and outlive the log, which never closes them.
PacingLog::PacingLog(const SimulationOptions& options, std::FILE* timeline, std::FILE* events)
    : options_(options), timeline_(timeline), events_(events) {
  std::fputs(
      "minute,day,clock,level,experience,blue,violet,coins,blue_per_second,violet_per_second,"
      "multiplier,cells,max_rank_inanimate,max_rank_life,elements,adverts_seen,coins_spent\n",
      timeline_);
}

PacingLog::~PacingLog() {
  // Without this the bus would keep handlers pointing at a destroyed log.
  Detach();
}

// Splits whole seconds into day, hour and minute and drops the rest: 93784 is day 1 with 7384
// seconds left, giving "day 1 02:03". Row relies on this layout to cut out the time.
std::string PacingLog::Clock(double clockSeconds) {
  const auto total = static_cast<int64_t>(std::floor(clockSeconds));
  char text[40];
  std::snprintf(text, sizeof text, "day %" PRId64 " %02d:%02d", total / 86400,
                static_cast<int>(total % 86400 / 3600), static_cast<int>(total % 3600 / 60));
  return text;
}

std::string PacingLog::Minutes(double playedSeconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", playedSeconds / 60.0);
  return text;
}

void PacingLog::Attach(const GameProbe& probe) {
  // Removes the handlers from an earlier bus first, so attaching again cannot leave two
  // registrations behind.
  Detach();
  probe_ = &probe;
  bus_ = &probe.scene->container().Get<game::EventManager>();
  // These baselines are taken before listening starts, so the handlers record only what changes
  // from here on. Coins are taken afresh too, which keeps a difference that arose while detached
  // from counting as spent. The totals and recorded moments are not reset.
  level_ = probe.experience->Level();
  maxRank_[0] = probe.MaxUnlocked(ElementType::Inanimate);
  maxRank_[1] = probe.MaxUnlocked(ElementType::Life);
  cells_ = probe.Cells();
  coins_ = probe.coins->Coins();
  bus_->StartListening(GameEvent::LEVEL_UP, this, &PacingLog::OnLevelUp);
  bus_->StartListening(GameEvent::NEW_ELEMENT_UNLOCKED, this, &PacingLog::OnUnlock);
  bus_->StartListening(GameEvent::ELEMENT_PURCHASED, this, &PacingLog::OnElementPurchased);
  bus_->StartListening(GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED, this,
                       &PacingLog::OnBonusChest);
  bus_->StartListening(GameEvent::CRYSTAL_SHOP_MULTIPLIER_BOOST_PURCHASED, this,
                       &PacingLog::OnBoost);
  bus_->StartListening(GameEvent::COIN_SHOP_ITEM_PURCHASED, this, &PacingLog::OnCoinShop);
  bus_->StartListening(GameEvent::NEW_CELL_CREATED, this, &PacingLog::OnCell);
  bus_->StartListening(GameEvent::INTERSTITIAL_SHOWN, this, &PacingLog::OnInterstitial);
  bus_->StartListening(GameEvent::REWARDED_VIDEO_SUCCESS, this, &PacingLog::OnRewarded);
  bus_->StartListening(GameEvent::COINS_VALUE_CHANGED, this, &PacingLog::OnCoins);
}

// Mirrors Attach: an event added there needs its matching StopListening here. A null bus means not
// attached, which makes repeated calls harmless.
void PacingLog::Detach() {
  if (bus_ == nullptr) {
    return;
  }
  bus_->StopListening(GameEvent::LEVEL_UP, this, &PacingLog::OnLevelUp);
  bus_->StopListening(GameEvent::NEW_ELEMENT_UNLOCKED, this, &PacingLog::OnUnlock);
  bus_->StopListening(GameEvent::ELEMENT_PURCHASED, this, &PacingLog::OnElementPurchased);
  bus_->StopListening(GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED, this,
                      &PacingLog::OnBonusChest);
  bus_->StopListening(GameEvent::CRYSTAL_SHOP_MULTIPLIER_BOOST_PURCHASED, this,
                      &PacingLog::OnBoost);
  bus_->StopListening(GameEvent::COIN_SHOP_ITEM_PURCHASED, this, &PacingLog::OnCoinShop);
  bus_->StopListening(GameEvent::NEW_CELL_CREATED, this, &PacingLog::OnCell);
  bus_->StopListening(GameEvent::INTERSTITIAL_SHOWN, this, &PacingLog::OnInterstitial);
  bus_->StopListening(GameEvent::REWARDED_VIDEO_SUCCESS, this, &PacingLog::OnRewarded);
  bus_->StopListening(GameEvent::COINS_VALUE_CHANGED, this, &PacingLog::OnCoins);
  bus_ = nullptr;
  probe_ = nullptr;
}

// Writes one JSON object per line. The fields argument is pasted in as it is, so it must already
// be valid JSON pairs without a leading comma; when it is empty the comma is left out too. At 90
// seconds played the minute reads 1.500.
void PacingLog::Event(const std::string& kind, const std::string& fields) {
  std::fprintf(events_, "{\"minute\":%.3f,\"clock\":\"%s\",\"event\":\"%s\"%s%s}\n", played_ / 60.0,
               Clock(clock_).c_str(), kind.c_str(), fields.empty() ? "" : ",", fields.c_str());
}

// Only the first call for a kind is kept. Entries are appended, so the report lists the kinds in
// the order in which they first happened.
void PacingLog::First(const std::string& kind, const std::string& what) {
  for (const auto& f : firsts_) {
    if (f.first == kind) {
      return;
    }
  }
  firsts_.push_back({kind, {Now(), what}});
}

void PacingLog::Visit(int index, bool start) {
  Event(start ? "visit_start" : "visit_end", "\"visit\":" + std::to_string(index));
}

void PacingLog::OnLevelUp() {
  const int32_t level = probe_->experience->Level();
  // One event may cover several levels: going from 3 to 5 records levels 4 and 5 at the same
  // moment but writes a single event with level 5. As emplace does not overwrite, a level keeps
  // its earliest time.
  for (int32_t l = level_ + 1; l <= level; ++l) {
    levels_.emplace(l, Now());
  }
  level_ = level;
  Event("level_up", "\"level\":" + std::to_string(level));
}

void PacingLog::OnUnlock() {
  // The handler gets no family from the event, so it checks both against the highest rank known.
  // Unlike level-ups, each newly reached rank gets its own event line.
  for (int f = 0; f < 2; ++f) {
    const int32_t rank = probe_->MaxUnlocked(static_cast<ElementType>(f));
    for (int32_t r = maxRank_[f] + 1; r <= rank; ++r) {
      ranks_[f].emplace(r, Now());
      Event("unlock",
            std::string("\"family\":\"") + kFamilies[f] + "\",\"rank\":" + std::to_string(r));
    }
    maxRank_[f] = std::max(maxRank_[f], rank);
  }
}

void PacingLog::OnElementPurchased() {
  First("element for crystals", "");
  Event("purchase", "\"kind\":\"element\"");
}

void PacingLog::OnBonusChest() {
  First("bonus chest", "");
  Event("purchase", "\"kind\":\"bonus_chest\"");
}

void PacingLog::OnBoost() {
  First("multiplier boost (x3 for 180 s)", "");
  Event("purchase", "\"kind\":\"multiplier_boost\"");
}

void PacingLog::OnCoinShop() {
  // The shop is asked for its last commodity, so it must have been set before the event is sent.
  // With none, the purchase is logged under the name "?" as a multiplier, the kind used for
  // everything but time warps.
  const game::Commodity* c = probe_->scene->container().Get<game::CoinShop>().LastCommodity();
  const std::string name = c != nullptr ? c->name : std::string("?");
  First(c != nullptr && c->type == game::CommodityType::TIMEWARP_FOR_COINS ? "time warp"
                                                                           : "multiplier",
        name);
  Event("purchase", "\"kind\":\"coin_shop\",\"item\":\"" + name + "\"");
}

void PacingLog::OnCell() {
  const int32_t cells = probe_->Cells();
  // Only a count above the highest seen is a new cell: with 12 known, an event at 12 logs nothing
  // and one at 13 does.
  if (cells > cells_) {
    First("new cell", "");
    Event("new_cell", "\"cells\":" + std::to_string(cells));
  }
  cells_ = std::max(cells_, cells);
}

void PacingLog::OnInterstitial() {
  ++interstitials_;
  Event("advert", "\"kind\":\"interstitial\"");
}

void PacingLog::OnRewarded() {
  ++rewarded_;
  // The placement is read from the provider while the event is being handled, as the event itself
  // brings none.
  const auto placement = probe_->adProvider->Placement;
  if (placement == game::Placements::CRYSTAL_SHOP_COMMODITY_ELEMENT) {
    First("element for a video", "");
  }
  Event("advert",
        "\"kind\":\"rewarded\",\"placement\":" + std::to_string(static_cast<int>(placement)));
}

void PacingLog::OnCoins() {
  const double now = probe_->coins->Coins();
  // Only drops count as spending: 500 to 380 adds 120, while a rise just moves the baseline for
  // the next comparison.
  if (now < coins_) {
    coinsSpent_ += coins_ - now;
  }
  coins_ = now;
}

void PacingLog::Wait(double seconds, const std::string& waitingFor) {
  // Called once the wait is over, so its start is found by going back from now on both times: 90
  // seconds ending at 600 played began at 510, minute 8.5.
  Moment start = Now();
  start.played -= seconds;
  start.clock -= seconds;
  if (seconds >= kLongWait) {
    std::fprintf(events_,
                 "{\"minute\":%.3f,\"clock\":\"%s\",\"event\":\"stall\",\"seconds\":%.1f,"
                 "\"waiting_for\":\"%s\"}\n",
                 start.played / 60.0, Clock(start.clock).c_str(), seconds, waitingFor.c_str());
  }
  // The report ranks every wait, so a game that never stalls for a minute still shows its
  // longest pauses.
  waits_.push_back({start, seconds, waitingFor});
  // Longest first; the stable sort keeps earlier waits ahead of equal ones, so in a full list a
  // newcomer that only ties with the shortest is the one dropped.
  std::stable_sort(waits_.begin(), waits_.end(),
                   [](const Waited& a, const Waited& b) { return a.seconds > b.seconds; });
  if (waits_.size() > kWaitsKept) {
    waits_.pop_back();
  }
}

// The minute column is the number of rows written before this one, not a value worked out from the
// time played, so Row has to be called once per minute of play. The day has its own column, so the
// clock text is cut after the space that follows the day number: "day 12 08:00" leaves "08:00".
// Balances use 17 significant digits, enough to restore a double exactly.
void PacingLog::Row(const GameProbe& probe) {
  const auto day = static_cast<int64_t>(clock_ / 86400.0);
  std::fprintf(timeline_,
               "%" PRId64 ",%" PRId64
               ",%s,%d,%.9g,%.17g,%.17g,%.17g,%.9g,%.9g,%d,%d,%d,%d,%d,"
               "%" PRId64 ",%.17g\n",
               rows_, day, Clock(clock_).substr(Clock(clock_).find(' ', 4) + 1).c_str(),
               probe.experience->Level(), static_cast<double>(probe.experience->Experience()),
               probe.Balance(ElementType::Inanimate), probe.Balance(ElementType::Life),
               probe.coins->Coins(), probe.IncomePerSecond(ElementType::Inanimate),
               probe.IncomePerSecond(ElementType::Life), probe.boosts->TotalMultiplier(),
               probe.Cells(), probe.MaxUnlocked(ElementType::Inanimate),
               probe.MaxUnlocked(ElementType::Life), probe.Elements(), interstitials_ + rewarded_,
               coinsSpent_);
  ++rows_;
  // Taken once, at the first row at or past the hour. The small tolerance lets a sum of time steps
  // that ends a hair under 3600 still count.
  if (!hourTaken_ && played_ >= 3600.0 - 1e-6) {
    hourTaken_ = true;
    cellsAtHour_ = probe.Cells();
    interstitialsAtHour_ = interstitials_;
    destroyedAtHour_ = destroyedForSpace_;
  }
}

// Builds the text from the collected history alone, apart from the closing state, which needs a
// live probe; passing null leaves that section out.
std::string PacingLog::Report(const GameProbe* last) const {
  std::ostringstream md;
  const char* player = SimPlayerName(options_.player);
  md << "# Pacing: " << options_.edition << ", " << player << " player, videos "
     << (options_.videos ? "yes" : "no") << "\n\n";
  md << "Simulated " << Number(options_.TotalSeconds() / 86400.0) << " game days from day 0 "
     << "08:00 (seed " << options_.seed << "): " << Minutes(played_)
     << " minutes of play. Minutes below are minutes of play; the clock is the game's (day, "
        "hour).\n\n";
  if (last != nullptr) {
    md << "## At the end\n\n";
    md << "| level | cells | elements | highest rank (Inanimate, Life) | multiplier | blue | "
          "violet "
          "| coins | coins spent | adverts seen (interstitial, rewarded) | destroyed for space |\n";
    md << "|---|---|---|---|---|---|---|---|---|---|---|\n";
    md << "| " << last->experience->Level() << " | " << last->Cells() << " | " << last->Elements()
       << " | " << last->MaxUnlocked(ElementType::Inanimate) << ", "
       << last->MaxUnlocked(ElementType::Life) << " | x" << last->boosts->TotalMultiplier() << " | "
       << Number(last->Balance(ElementType::Inanimate)) << " | "
       << Number(last->Balance(ElementType::Life)) << " | " << Number(last->coins->Coins()) << " | "
       << Number(coinsSpent_) << " | " << interstitials_ + rewarded_ << " (" << interstitials_
       << ", " << rewarded_ << ") | " << destroyedForSpace_ << " |\n\n";
  }
  // Looks in the levels gained while attached; one without an entry shows as "not reached".
  auto levelAt = [&](int32_t level) {
    const auto it = levels_.find(level);
    return it == levels_.end() ? std::string("not reached") : Minutes(it->second.played);
  };
  md << "## The first hour of play\n\n";
  md << "| minutes to level 2 | to level 5 | to level 10 | cells at 60 minutes | interstitials "
        "seen | elements destroyed because the field was full |\n";
  md << "|---|---|---|---|---|---|\n";
  // Before a full hour has been captured, the interstitial and destroyed columns fall back to the
  // totals so far, while the cell column says that the hour is missing.
  md << "| " << levelAt(2) << " | " << levelAt(5) << " | " << levelAt(10) << " | "
     << (hourTaken_ ? std::to_string(cellsAtHour_) : std::string("(under an hour played)")) << " | "
     << (hourTaken_ ? interstitialsAtHour_ : interstitials_) << " | "
     << (hourTaken_ ? destroyedAtHour_ : destroyedForSpace_) << " |\n\n";

  md << "## Minutes to each level\n\n| level | minutes of play | game clock |\n|---|---|---|\n";
  for (const auto& [level, at] : levels_) {
    md << "| " << level << " | " << Minutes(at.played) << " | " << Clock(at.clock) << " |\n";
  }
  md << "\n## Minutes to each rank\n\n| family | rank | minutes of play | game clock |\n"
        "|---|---|---|---|\n";
  for (int f = 0; f < 2; ++f) {
    for (const auto& [rank, at] : ranks_[f]) {
      md << "| " << kFamilies[f] << " | " << rank << " | " << Minutes(at.played) << " | "
         << Clock(at.clock) << " |\n";
    }
  }
  md << "\n## First purchase of each kind\n\n| purchase | minutes of play | game clock |\n"
        "|---|---|---|\n";
  for (const auto& [kind, when] : firsts_) {
    md << "| " << kind << (when.second.empty() ? "" : " (" + when.second + ")") << " | "
       << Minutes(when.first.played) << " | " << Clock(when.first.clock) << " |\n";
  }
  md << "\n## Longest waits with nothing to do\n\n| minutes | from (minutes of play) | game "
        "clock | waiting for |\n|---|---|---|---|\n";
  for (const Waited& w : waits_) {
    md << "| " << Minutes(w.seconds) << " | " << Minutes(w.at.played) << " | " << Clock(w.at.clock)
       << " | " << w.waitingFor << " |\n";
  }
  const double hours = played_ / 3600.0;
  md << "\n## Adverts per hour of play\n\n| interstitials | rewarded videos | all |\n"
        "|---|---|---|\n";
  // Guards the division when nothing was played, leaving the table without a row. Otherwise counts
  // are scaled to an hour: 3 interstitials in 1800 seconds give 6.
  if (hours > 0.0) {
    md << "| " << Number(interstitials_ / hours) << " | " << Number(rewarded_ / hours) << " | "
       << Number((interstitials_ + rewarded_) / hours) << " |\n";
  }
  return md.str();
}

}  // namespace app
