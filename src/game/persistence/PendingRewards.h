#pragma once

#include <cstdint>
#include <optional>

namespace engine {
class KeyValueStore;
}

namespace game {

// Rewards the player has earned and not yet taken, kept in the store from the moment they are
// offered until the moment they are paid. A phone ends a game without warning; a reward on
// offer when that happens is offered again at the next start, and because taking it deletes
// its key in the same commit as the payment, it is paid once whatever ends the game.
//
// Each offer is one JSON object under its own key; the key is absent when nothing is on offer,
// so a player who takes every reward stores nothing more than before. Reading is lenient about
// what another program may have put there: an offer that is not an object of finite amounts
// counts as no offer, and amounts below 0 count as 0.
namespace pending_rewards {

// Offline earnings on offer: {"Inanimate":x,"Life":y}.
inline constexpr const char* kOfflineEarningsKey = "offline_earnings_offer";
// A level-up reward on offer: {"level":n,"Inanimate":x,"Life":y,"coins":c}.
inline constexpr const char* kLevelUpKey = "level_up_offer";
// A bought time warp whose crystals are not collected yet: {"seconds":s,"Inanimate":x,"Life":y}.
inline constexpr const char* kTimeWarpKey = "time_warp_offer";

struct Crystals {
  double inanimate = 0.0;
  double life = 0.0;
};

struct LevelUp {
  int32_t level = 1;
  Crystals crystals{};
  int32_t coins = 0;
};

struct TimeWarp {
  double seconds = 0.0;
  Crystals crystals{};
};

void StoreOfflineEarnings(engine::KeyValueStore& store, const Crystals& offer);
std::optional<Crystals> OfflineEarnings(const engine::KeyValueStore& store);

void StoreLevelUp(engine::KeyValueStore& store, const LevelUp& offer);
std::optional<LevelUp> LevelUpOffer(const engine::KeyValueStore& store);

void StoreTimeWarp(engine::KeyValueStore& store, const TimeWarp& offer);
std::optional<TimeWarp> TimeWarpOffer(const engine::KeyValueStore& store);

// The offer is settled (taken or declined): its key goes.
void Clear(engine::KeyValueStore& store, const char* key);

}  // namespace pending_rewards

}  // namespace game
