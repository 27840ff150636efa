#pragma once

#include <cstdint>

namespace game {

class BoostManager;
class CoinsManager;
class Commodity;
class EventManager;
class ShopAdverts;
struct GameConfig;

// The rules of buying boosts with coins, one per game scene, made by the container. The coin
// shop dialog's rows call Buy; a purchase takes the price in coins, applies the boost, raises
// COIN_SHOP_ITEM_PURCHASED and then CLOSE_COIN_SHOP. A purchase the player cannot afford changes
// nothing and returns false.
class CoinShop {
 public:
  // Seconds without interstitials after any tap on a row, so that closing the shop right after
  // a purchase shows none.
  static constexpr double kInterstitialPause = 30.0;

  // adProvider may be null: a scene without advertising.
  CoinShop(const GameConfig& config, CoinsManager& coinsManager, BoostManager& boostManager,
           EventManager& eventManager, ShopAdverts* adProvider);
  CoinShop(const CoinShop&) = delete;
  CoinShop& operator=(const CoinShop&) = delete;

  // Pauses interstitials for 30 seconds whatever the outcome, then buys one row and raises
  // CLOSE_COIN_SHOP when it went through. multiplier has no effect on the
  // coin-priced kinds; the advert-only kinds are never sold here and return false.
  bool Buy(const Commodity& commodity, int32_t multiplier);
  // Takes the price and sets the permanent multiplier to the value rounded half to even, or
  // raises it by that much when a total multiplier of 2 or more is already running.
  bool BuyMultiplier(const Commodity& commodity);
  // Takes the price and starts a time warp of the commodity's value in seconds.
  bool BuyTimeWarp(const Commodity& commodity);

  double GetCoins() const;
  // The commodity bought last, or null before the first purchase.
  const Commodity* LastCommodity() const { return lastCommodity; }

 private:
  // The price check and the payment shared by both kinds.
  bool Pay(const Commodity& commodity);
  void Purchased(const Commodity& commodity);

  const GameConfig* config = nullptr;
  CoinsManager* coinsManager = nullptr;
  BoostManager* boostManager = nullptr;
  EventManager* eventManager = nullptr;
  ShopAdverts* adProvider = nullptr;  // optional: a build without adverts binds none
  const Commodity* lastCommodity = nullptr;
};

}  // namespace game
