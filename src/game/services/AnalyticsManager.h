#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/AnalyticsSink.h"
#include "game/core/EventManager.h"
#include "game/field/ElementType.h"
#include "game/services/IAnalyticsProvider.h"

namespace game {

class CoinShop;
class CoinsManager;
class ElementDataManager;
class ExperienceManager;
class ResourceManager;
struct GameConfig;

// The one door to analytics: game code calls it directly or raises the bus events it hears, and
// it turns each into one named event for every provider, in the order the providers were
// registered (the social network's, then the app-metrics one). Events with parameters carry the
// player's balances as well.
//
// Made eagerly by the game scene's composition. Until Init (which the game manager calls at start
// only when the edition's settings switch analytics on) there are no providers: every call is
// accepted and reaches nobody. The composition hands the manager to its direct callers (the coin
// balance, the field, the catalogue, the crystal shop), so none of them needs a global.
class AnalyticsManager {
 public:
  using Parameters = engine::AnalyticsParameters;

  static constexpr const char* kBalanceHard = "balance_hard";
  static constexpr const char* kBalanceBlue = "balance_soft_blue";
  static constexpr const char* kBalanceViolet = "balance_soft_violet";

  // coinsManager is where balance_hard is read; the others as the events below need them. Any
  // pointer may be null, and the kinds made on demand (coin shop, experience, coins) are handed
  // over through the public fields when they are made: until then a missing balance counts as 0,
  // a missing level as 1, and without a coin shop there is no "Buy item " event.
  AnalyticsManager(EventManager& eventManager, ElementDataManager* elementDataManager,
                   const GameConfig& config, CoinShop* coinShop,
                   ExperienceManager* experienceManager, ResourceManager* resourceManager,
                   CoinsManager* coinsManager, engine::AnalyticsSink& sink);
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;
  ~AnalyticsManager();

  // Registers both providers, initialises them and listens to the bus. Once only: a second call
  // changes nothing.
  void Init();
  bool initialised() const { return !providers.empty(); }

  // Logs the name, then each provider's RegisterEvent.
  void RegisterEvent(const std::string& eventName);
  // Appends the three balances to param (which must not hold them yet), then each provider's
  // SendParamEvent.
  void SendParamEvent(const std::string& eventName, Parameters& param);
  void SendParamEvent(const std::string& eventName, Parameters& param, bool balance);
  // As SendParamEvent, for a map the caller no longer needs.
  void SendParamEvent(const std::string& eventName, Parameters&& param, bool balance = true) {
    SendParamEvent(eventName, param, balance);
  }

  // "video_ads_watch" with the caller's "placement", "result" and "ad_type", and balances.
  void RegisterEventAd(Parameters param);
  // "banner_ads_watch", "interstitial_ads_watch", "rewarded_ads_watch" with "placement" (the
  // placement's member name) only.
  void Ads_watch_Banner(std::string_view placement);
  void Ads_watch_Interstitial(std::string_view placement);
  void Ads_watch_Rewarded(std::string_view placement);

  // "item_unlock": "item_rank" (the index itself), "item_category" ("plant" for Life, "energy"
  // for Inanimate), balances.
  void NewElementUnlocked(ElementId elementId);
  // "tile_unlock": "tile_number", the field's cell count after the new cell; balances.
  void NewCell(int32_t count);
  // "rate_me": "star", balances.
  void RateMeEvent(int32_t star);
  // Each provider's RegisterLevelUp with the player's level.
  void RegisterLevelUpEvent();
  // Pause and resume reach the manager from the game manager; nothing is forwarded.
  void OnApplicationPause(bool pause);

  // Where the coin balance and the crystal shop send their parameter events.
  std::function<void(std::string_view, Parameters)> StatSink();

  // The exact integer part of value in decimal digits, however large (1e20 gives 21 digits);
  // a value that is not finite gives "0".
  static std::string IntegerDigits(double value);

  // Bus-heard events.
  void OnRewardedVideoNeedShow();
  void OnInterstitialNeedShow();
  void OnRewardedVideoSuccess();
  void OnInterstitialShown();
  void OnBannerShown();
  void OnNewElementUnlocked();
  void OnTutorialCompleted();
  void OnNewCellCreated();
  void OnCoinShopItemPurchased();
  void OnCrystalShopBonusChestPurchased();

  std::vector<std::unique_ptr<IAnalyticsProvider>> providers{};
  EventManager* eventManager = nullptr;
  ElementDataManager* elementDataManager = nullptr;
  const GameConfig* config = nullptr;
  CoinShop* coinShop = nullptr;
  ExperienceManager* experienceManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  CoinsManager* coinsManager = nullptr;

 private:
  void AddBalances(Parameters& param) const;
  void Listen(GameEvent gameEvent, void (AnalyticsManager::*method)());

  engine::AnalyticsSink* sink_ = nullptr;
  std::vector<ScopedListener> listeners_{};
};

}  // namespace game
