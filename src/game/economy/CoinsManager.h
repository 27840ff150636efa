#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/AnalyticsSink.h"

namespace game {

class EventManager;

// The parameters of one analytics event, in the order they are sent.
using StatValue = engine::AnalyticsValue;
using StatParameters = engine::AnalyticsParameters;

// The coin balance (the hard currency), one per scene, made by the container. Every write of the
// balance raises COINS_VALUE_CHANGED, on which the balance is stored; every movement that names a
// category is reported to analytics as "hard_currency". The balance never goes negative.
class CoinsManager {
 public:
  // Where "hard_currency" events go. Set by the composition once the analytics manager exists;
  // that manager is made after this one (it depends on the coin shop, which depends on coins),
  // so it cannot be a constructor argument. Unset, nothing is reported.
  using StatSink = std::function<void(std::string_view eventName, StatParameters parameters)>;

  // Starts at 0 coins and raises nothing: the stored balance comes in through SetCoins when
  // progress is loaded.
  explicit CoinsManager(EventManager& eventManager) : eventManager(&eventManager) {}
  CoinsManager(const CoinsManager&) = delete;
  CoinsManager& operator=(const CoinsManager&) = delete;

  double Coins() const { return coins; }
  // A negative (or NaN) value is ignored: balance, bus and store stay as they were. Any other
  // value becomes the balance and COINS_VALUE_CHANGED is raised.
  void SetCoins(double value);

  // Adds value to the balance (through SetCoins). With a non-empty category the movement is
  // reported with value truncated toward zero; with an empty one nothing is reported.
  void AddValue(double value, std::string_view category, std::string_view item_id);
  // False, and nothing else happens, when value is more than the balance (or NaN). Otherwise takes
  // it, reports minus the truncated value whatever the category, and returns true.
  bool SubtractValue(double value, std::string_view category, std::string_view item_id);
  bool CanAfford(double price) const { return price <= coins; }

  void SetStatSink(StatSink sink) { statSink = std::move(sink); }

  // The "hard_currency" parameters: category, item_id, screen ("level_up" for the level-up
  // category, "shop" otherwise), value.
  static StatParameters MakeStatParameters(std::string_view category, std::string_view item_id,
                                           int64_t value);
  // value truncated toward zero, held to the 64-bit range (NaN gives 0).
  static int64_t TruncateToInt64(double value);

 private:
  void SendStatEvent(std::string_view category, std::string_view item_id, int64_t value);

  double coins = 0.0;
  EventManager* eventManager = nullptr;
  StatSink statSink{};
};

}  // namespace game
