/*
 * Keeps reward offers in the key-value store as JSON objects, one per key. Storing an offer
 * replaces the earlier one under its key. Reading goes through Read for the syntax and then field
 * by field, and an offer counts only as a whole: one missing or unusable field and the reader logs
 * it and returns nothing. Reading leaves the stored text in place, so an offer can be read again
 * until Clear removes it.
 */
#include "game/persistence/PendingRewards.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/StrictJson.h"
#include "engine/store/KeyValueStore.h"

namespace game {

namespace pending_rewards {
namespace {

using Json = nlohmann::json;

// On one line whatever the text holds: control characters escaped, broken UTF-8 replaced.
std::string Quoted(const Json& value) {
  // By default dump throws on broken UTF-8, which must not happen while reporting a text that is
  // already unreadable.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An amount as the game could have offered it: finite and not negative.
std::optional<double> Amount(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number()) {
    return std::nullopt;
  }
  const double value = it->get<double>();
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  // A negative number does not spoil the offer but counts as nothing: -3 reads as 0.
  return value > 0.0 ? value : 0.0;
}

// Builds on Amount, refuses fractions and clamps the rest to the range from `least` to the largest
// int32_t. With `least` 1, both 0 and -4 give 1, 2.5 gives nothing and 3e9 gives 2147483647.
std::optional<int32_t> Whole(const Json& object, const char* name, int32_t least) {
  const std::optional<double> value = Amount(object, name);
  if (!value || *value != std::floor(*value)) {
    return std::nullopt;
  }
  constexpr double kMost = std::numeric_limits<int32_t>::max();
  // Clamped while still a double, because converting a double outside the int32_t range is
  // undefined behaviour.
  return static_cast<int32_t>(std::max(static_cast<double>(least), std::min(*value, kMost)));
}

// The stored offer under key, or null when there is none. An offer that is present but cannot
// be read is logged and dropped: offering it again on every start would be worse than losing it.
std::optional<Json> Read(const engine::KeyValueStore& store, const char* key) {
  const std::string* text = store.FindString(key);
  // An empty text counts as no offer and is not logged.
  if (text == nullptr || text->empty()) {
    return std::nullopt;
  }
  Json parsed;
  std::string error;
  // Valid JSON that is not an object, such as 5 or [], is refused here, so the field readers are
  // handed objects only.
  if (!engine::ParseJsonText(*text, parsed, error) || !parsed.is_object()) {
    // Wrapping the raw text in a Json string lets Quoted escape it, though it did not parse
    // itself.
    engine::Log::Error(std::string("store: unreadable ") + key + " " + Quoted(Json(*text)) +
                       ", ignored");
    return std::nullopt;
  }
  return parsed;
}

std::optional<Crystals> ReadCrystals(const Json& object) {
  const std::optional<double> inanimate = Amount(object, "Inanimate");
  const std::optional<double> life = Amount(object, "Life");
  if (!inanimate || !life) {
    return std::nullopt;
  }
  return Crystals{*inanimate, *life};
}

void Write(engine::KeyValueStore& store, const char* key, const Json& object) {
  // JSON has no NaN or infinity: dump writes them as null, which Amount later refuses as not a
  // number.
  store.SetString(key, object.dump());
}

// For an object that parsed but lacks a usable field. Read has already logged a text that did not
// parse, so callers return without a second message when it gives nothing.
void Unreadable(const char* key, const Json& object) {
  engine::Log::Error(std::string("store: unreadable ") + key + " " + Quoted(object) + ", ignored");
}

}  // namespace

void StoreOfflineEarnings(engine::KeyValueStore& store, const Crystals& offer) {
  Write(store, kOfflineEarningsKey, Json{{"Inanimate", offer.inanimate}, {"Life", offer.life}});
}

std::optional<Crystals> OfflineEarnings(const engine::KeyValueStore& store) {
  const std::optional<Json> object = Read(store, kOfflineEarningsKey);
  if (!object) {
    return std::nullopt;
  }
  std::optional<Crystals> offer = ReadCrystals(*object);
  if (!offer) {
    Unreadable(kOfflineEarningsKey, *object);
  }
  return offer;
}

void StoreLevelUp(engine::KeyValueStore& store, const LevelUp& offer) {
  Write(store, kLevelUpKey,
        Json{{"level", offer.level},
             {"Inanimate", offer.crystals.inanimate},
             {"Life", offer.crystals.life},
             {"coins", offer.coins}});
}

std::optional<LevelUp> LevelUpOffer(const engine::KeyValueStore& store) {
  const std::optional<Json> object = Read(store, kLevelUpKey);
  if (!object) {
    return std::nullopt;
  }
  // A stored level below 1 is raised to 1 and negative coins to 0, but a fraction in either drops
  // the whole offer.
  const std::optional<int32_t> level = Whole(*object, "level", 1);
  const std::optional<Crystals> crystals = ReadCrystals(*object);
  const std::optional<int32_t> coins = Whole(*object, "coins", 0);
  if (!level || !crystals || !coins) {
    Unreadable(kLevelUpKey, *object);
    return std::nullopt;
  }
  return LevelUp{*level, *crystals, *coins};
}

void StoreTimeWarp(engine::KeyValueStore& store, const TimeWarp& offer) {
  Write(store, kTimeWarpKey,
        Json{{"seconds", offer.seconds},
             {"Inanimate", offer.crystals.inanimate},
             {"Life", offer.crystals.life}});
}

std::optional<TimeWarp> TimeWarpOffer(const engine::KeyValueStore& store) {
  const std::optional<Json> object = Read(store, kTimeWarpKey);
  if (!object) {
    return std::nullopt;
  }
  // Read with Amount, not Whole, so fractions of a second survive: 90.5 stays 90.5.
  const std::optional<double> seconds = Amount(*object, "seconds");
  const std::optional<Crystals> crystals = ReadCrystals(*object);
  if (!seconds || !crystals) {
    Unreadable(kTimeWarpKey, *object);
    return std::nullopt;
  }
  return TimeWarp{*seconds, *crystals};
}

// Takes the key, so one function serves all three kinds of offer; the others stay stored.
void Clear(engine::KeyValueStore& store, const char* key) {
  store.DeleteKey(key);
}

}  // namespace pending_rewards

}  // namespace game
