/*
 * Sells coin-priced boosts: Buy picks the rule by commodity type, Pay takes the coins, the boost
 * is applied, and events announce the result. Payment comes first, so a failed one leaves the
 * boosts unchanged. The purchase event goes out after the boost is in place, and the closing event
 * follows only a successful purchase through Buy.
 */
#include "game/shops/CoinShop.h"

#include <cmath>
#include <limits>

#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/shops/Commodity.h"
#include "game/shops/ShopAdverts.h"

namespace game {

namespace {

// Half to even (2.5 gives 2, 3.5 gives 4), held to the 32-bit range.
int32_t RoundMultiplier(double value) {
  // nearbyint follows the current rounding mode, whose default is half to even.
  const double rounded = std::nearbyint(value);
  // The negated comparison is also true for NaN, which becomes 0. Both limits are handled before
  // the cast, because converting an out-of-range double to an integer is undefined.
  if (!(rounded > static_cast<double>(std::numeric_limits<int32_t>::min()))) {
    return std::isnan(rounded) ? 0 : std::numeric_limits<int32_t>::min();
  }
  if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(rounded);
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
  // The sum is taken at 64 bits, where two 32-bit values can't overflow; 2147483647 plus 1 is then
  // held at 2147483647.
  const int64_t sum = int64_t{a} + int64_t{b};
  if (sum > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  if (sum < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(sum);
}

}  // namespace

CoinShop::CoinShop(const GameConfig& config, CoinsManager& coinsManager, BoostManager& boostManager,
                   EventManager& eventManager, ShopAdverts* adProvider)
    : config(&config),
      coinsManager(&coinsManager),
      boostManager(&boostManager),
      eventManager(&eventManager),
      adProvider(adProvider) {}

bool CoinShop::Buy(const Commodity& commodity, int32_t /*multiplier*/) {
  if (adProvider != nullptr) {
    // This runs before the type and price are looked at, so a refused purchase pauses
    // interstitials too.
    adProvider->PauseInterstitials(kInterstitialPause);
  }
  switch (commodity.type) {
    case CommodityType::MULTIPLIER_FOR_COINS:
      if (!BuyMultiplier(commodity)) {
        return false;
      }
      break;
    case CommodityType::TIMEWARP_FOR_COINS:
      if (!BuyTimeWarp(commodity)) {
        return false;
      }
      break;
    default:
      // The advert goods belong to the crystal shop; nothing was bought, so the shop stays open.
      return false;
  }
  eventManager->TriggerEvent(GameEvent::CLOSE_COIN_SHOP);
  return true;
}

bool CoinShop::BuyMultiplier(const Commodity& commodity) {
  if (!Pay(commodity)) {
    return false;
  }
  const int32_t rounded = RoundMultiplier(commodity.value);
  // The total decides between replacing and adding, but only the constant part is changed. A value
  // of 2.5 rounds to 2: with a total of 1 the constant becomes 2, while with a total of 3 and a
  // constant of 2 it becomes 4.
  if (boostManager->TotalMultiplier() < 2) {
    boostManager->SetConstantMultiplier(rounded);
  } else {
    boostManager->SetConstantMultiplier(SaturatingAdd(boostManager->ConstantMultiplier(), rounded));
  }
  Purchased(commodity);
  return true;
}

bool CoinShop::BuyTimeWarp(const Commodity& commodity) {
  if (!Pay(commodity)) {
    return false;
  }
  boostManager->StartTimeWarp(commodity.value);
  Purchased(commodity);
  return true;
}

double CoinShop::GetCoins() const {
  return coinsManager->Coins();
}

bool CoinShop::Pay(const Commodity& commodity) {
  const double price = commodity.price;
  // Having exactly the price is enough to go on. The subtraction's own result is still returned,
  // so a refusal there also stops the purchase.
  if (coinsManager->Coins() < price) {
    return false;
  }
  return coinsManager->SubtractValue(price, "booster", commodity.GetStatID(""));
}

void CoinShop::Purchased(const Commodity& commodity) {
  // Set before the event so that listeners can already read LastCommodity. Only the address is
  // kept, so the commodity must outlive this use.
  lastCommodity = &commodity;
  eventManager->TriggerEvent(GameEvent::COIN_SHOP_ITEM_PURCHASED);
}

}  // namespace game
