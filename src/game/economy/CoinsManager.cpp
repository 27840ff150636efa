/*
 * Changes the coin balance and reports its movements to analytics. AddValue and SubtractValue both
 * write through SetCoins, which holds the check against negative values and raises the event, and
 * then pass the truncated amount to SendStatEvent.
 */
#include "game/economy/CoinsManager.h"

#include <cmath>

#include "game/core/EventManager.h"

namespace game {

void CoinsManager::SetCoins(double value) {
  // Every comparison with NaN is false, so the negated form turns NaN away together with negative
  // values.
  if (!(value >= 0.0)) {
    return;
  }
  coins = value;
  eventManager->TriggerEvent(GameEvent::COINS_VALUE_CHANGED);
}

void CoinsManager::AddValue(double value, std::string_view category, std::string_view item_id) {
  SetCoins(coins + value);
  if (!category.empty()) {
    SendStatEvent(category, item_id, TruncateToInt64(value));
  }
}

bool CoinsManager::SubtractValue(double value, std::string_view category,
                                 std::string_view item_id) {
  // Written so that a NaN amount is refused as well.
  if (!(value <= coins)) {
    return false;
  }
  SetCoins(coins - value);
  const int64_t taken = TruncateToInt64(value);
  // A price of 2.9 is reported as -2. INT64_MIN has no positive counterpart, and negating it would
  // overflow, so it is replaced by INT64_MAX.
  SendStatEvent(category, item_id, taken == INT64_MIN ? INT64_MAX : -taken);
  return true;
}

StatParameters CoinsManager::MakeStatParameters(std::string_view category, std::string_view item_id,
                                                int64_t value) {
  StatParameters parameters;
  parameters.reserve(4);
  parameters.emplace_back("category", std::string(category));
  parameters.emplace_back("item_id", std::string(item_id));
  parameters.emplace_back("screen", std::string(category == "level_up" ? "level_up" : "shop"));
  parameters.emplace_back("value", value);
  return parameters;
}

int64_t CoinsManager::TruncateToInt64(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  // 2^63 is exact in a double; everything below it converts without overflow.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) {
    return INT64_MAX;
  }
  // Strictly less, because -2^63 is itself a valid int64_t and converts exactly.
  if (value < -kLimit) {
    return INT64_MIN;
  }
  return static_cast<int64_t>(value);
}

void CoinsManager::SendStatEvent(std::string_view category, std::string_view item_id,
                                 int64_t value) {
  // Calling an empty std::function would throw, so without a sink the event is dropped here.
  if (statSink) {
    statSink("hard_currency", MakeStatParameters(category, item_id, value));
  }
}

}  // namespace game
