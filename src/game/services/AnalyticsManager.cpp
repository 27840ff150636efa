/*
 * Turns game events into analytics reports and fans each one out to all providers. Init creates
 * the providers and subscribes to the event bus; from then on the bus handlers send plain named
 * events, while the named methods and StatSink send events with parameters. Most parameter events
 * pass through AddBalances, which appends the player's coins and crystals at the moment of
 * sending. Before Init there are no providers, so sends reach nobody.
 */
#include "game/services/AnalyticsManager.h"

#include <cassert>
#include <cmath>

#include "engine/core/NumberText.h"
#include "game/core/GameConfig.h"
#include "game/core/MyDebug.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/ElementDataManager.h"
#include "game/services/FacebookAnalyticsProvider.h"
#include "game/services/YandexMetricaProvider.h"
#include "game/shops/CoinShop.h"
#include "game/shops/Commodity.h"

namespace game {

// Stores addresses and does nothing else; reporting starts with Init. The event manager, config
// and sink are required and must outlive this object, while the managers and the coin shop passed
// as pointers may be null.
AnalyticsManager::AnalyticsManager(EventManager& eventManager,
                                   ElementDataManager* elementDataManager, const GameConfig& config,
                                   CoinShop* coinShop, ExperienceManager* experienceManager,
                                   ResourceManager* resourceManager, CoinsManager* coinsManager,
                                   engine::AnalyticsSink& sink)
    : eventManager(&eventManager),
      elementDataManager(elementDataManager),
      config(&config),
      coinShop(coinShop),
      experienceManager(experienceManager),
      resourceManager(resourceManager),
      coinsManager(coinsManager),
      sink_(&sink) {}

AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Init() {
  // A second run would add the providers and listeners again, and each event would be reported
  // twice.
  if (initialised()) {
    return;
  }
  providers.push_back(std::make_unique<FacebookAnalyticsProvider>(*sink_));
  providers.push_back(std::make_unique<YandexMetricaProvider>(*config, *sink_));
  // Providers are initialised before the subscriptions below, so the first bus event finds them
  // ready.
  for (auto& provider : providers) {
    provider->Init();
  }
  Listen(GameEvent::REWARDED_VIDEO_NEED_SHOW, &AnalyticsManager::OnRewardedVideoNeedShow);
  Listen(GameEvent::INTERSTITIAL_NEED_SHOW, &AnalyticsManager::OnInterstitialNeedShow);
  Listen(GameEvent::REWARDED_VIDEO_SUCCESS, &AnalyticsManager::OnRewardedVideoSuccess);
  Listen(GameEvent::INTERSTITIAL_SHOWN, &AnalyticsManager::OnInterstitialShown);
  Listen(GameEvent::BANNER_SHOWN, &AnalyticsManager::OnBannerShown);
  Listen(GameEvent::NEW_ELEMENT_UNLOCKED, &AnalyticsManager::OnNewElementUnlocked);
  Listen(GameEvent::TUTORIAL_COMPLETED, &AnalyticsManager::OnTutorialCompleted);
  Listen(GameEvent::LEVEL_UP, &AnalyticsManager::RegisterLevelUpEvent);
  Listen(GameEvent::NEW_CELL_CREATED, &AnalyticsManager::OnNewCellCreated);
  Listen(GameEvent::COIN_SHOP_ITEM_PURCHASED, &AnalyticsManager::OnCoinShopItemPurchased);
  Listen(GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED,
         &AnalyticsManager::OnCrystalShopBonusChestPurchased);
}

void AnalyticsManager::Listen(GameEvent gameEvent, void (AnalyticsManager::*method)()) {
  // The listener stores this object's address, so the manager must stay at the same place in
  // memory while it is subscribed.
  listeners_.emplace_back(*eventManager, gameEvent, this, method);
}

// ---- Sending ----

void AnalyticsManager::RegisterEvent(const std::string& eventName) {
  MyDebug::Log(eventName);
  for (auto& provider : providers) {
    provider->RegisterEvent(eventName);
  }
}

void AnalyticsManager::SendParamEvent(const std::string& eventName, Parameters& param) {
  // Balances are appended to the caller's own parameters. Sending the same list a second time
  // would hold them twice, which the assert in AddBalances catches in debug builds.
  SendParamEvent(eventName, param, true);
}

void AnalyticsManager::SendParamEvent(const std::string& eventName, Parameters& param,
                                      bool balance) {
  if (balance) {
    AddBalances(param);
  }
  for (auto& provider : providers) {
    provider->SendParamEvent(eventName, param);
  }
}

std::string AnalyticsManager::IntegerDigits(double value) {
  // Infinity and NaN have no digits, so they are reported as 0.
  if (!std::isfinite(value)) {
    return "0";
  }
  // Fixed notation without decimals writes an integral double exactly, every digit of it.
  std::string digits = engine::number_text::Fixed(std::trunc(value), 0);
  // Truncation goes towards zero: 1234.9 gives "1234", while -0.4 becomes negative zero, is
  // written "-0" and is corrected to "0" here.
  return digits == "-0" ? "0" : digits;
}

namespace {

// Read off the records themselves: a scene that lists no record of a family reports 0 for it
// rather than stopping the game over a statistic.
double Balance(const ResourceManager* resources, ElementType type) {
  if (resources == nullptr) {
    return 0.0;
  }
  for (const auto& record : resources->resources) {
    // The first record of the type wins; null entries in the list are skipped.
    if (record != nullptr && record->type == type) {
      return record->value();
    }
  }
  return 0.0;
}

}  // namespace

void AnalyticsManager::AddBalances(Parameters& param) const {
  // The loop serves the assert alone. With asserts compiled out key and value go unused, hence the
  // maybe_unused.
  for ([[maybe_unused]] const auto& [key, value] : param) {
    assert(key != kBalanceHard && key != kBalanceBlue && key != kBalanceViolet &&
           "the caller passes a map without balances");
  }
  const double coins = coinsManager != nullptr ? coinsManager->Coins() : 0.0;
  const double blue = Balance(resourceManager, ElementType::Inanimate);
  const double violet = Balance(resourceManager, ElementType::Life);
  // Coins are sent as a 64-bit integer, crystals as digit text, which can hold amounts beyond that
  // integer's range.
  param.emplace_back(kBalanceHard, CoinsManager::TruncateToInt64(coins));
  param.emplace_back(kBalanceBlue, IntegerDigits(blue));
  param.emplace_back(kBalanceViolet, IntegerDigits(violet));
}

std::function<void(std::string_view, AnalyticsManager::Parameters)> AnalyticsManager::StatSink() {
  // The returned function captures this, so it must not be called after the manager is destroyed.
  // It takes param by value, so the balances are added to its own copy and not to the caller's.
  return [this](std::string_view eventName, Parameters param) {
    SendParamEvent(std::string(eventName), param);
  };
}

// ---- Named events ----

void AnalyticsManager::RegisterEventAd(Parameters param) {
  SendParamEvent("video_ads_watch", param);
}

void AnalyticsManager::Ads_watch_Banner(std::string_view placement) {
  // The false leaves the balances out, as in the two other advert counters below; RegisterEventAd
  // does include them.
  SendParamEvent("banner_ads_watch", {{"placement", std::string(placement)}}, false);
}

void AnalyticsManager::Ads_watch_Interstitial(std::string_view placement) {
  SendParamEvent("interstitial_ads_watch", {{"placement", std::string(placement)}}, false);
}

void AnalyticsManager::Ads_watch_Rewarded(std::string_view placement) {
  SendParamEvent("rewarded_ads_watch", {{"placement", std::string(placement)}}, false);
}

void AnalyticsManager::NewElementUnlocked(ElementId elementId) {
  SendParamEvent("item_unlock",
                 {{"item_rank", std::to_string(elementId.index)},
                  {"item_category", elementId.type == ElementType::Life ? "plant" : "energy"}});
}

void AnalyticsManager::NewCell(int32_t count) {
  SendParamEvent("tile_unlock", {{"tile_number", std::to_string(count)}});
}

void AnalyticsManager::RateMeEvent(int32_t star) {
  SendParamEvent("rate_me", {{"star", std::to_string(star)}});
}

void AnalyticsManager::RegisterLevelUpEvent() {
  // Level 1 is reported when there is no experience manager. Level-ups use the providers' own
  // RegisterLevelUp call and so skip the log line that RegisterEvent writes.
  const int level = experienceManager != nullptr ? experienceManager->Level() : 1;
  for (auto& provider : providers) {
    provider->RegisterLevelUp(level);
  }
}

void AnalyticsManager::OnApplicationPause(bool /*pause*/) {
  // The game has always stopped here; the providers hear of resumes on their own.
}

// ---- Bus ----

void AnalyticsManager::OnRewardedVideoNeedShow() {
  RegisterEvent("RV_N");
}

void AnalyticsManager::OnInterstitialNeedShow() {
  RegisterEvent("FS_N");
}

void AnalyticsManager::OnRewardedVideoSuccess() {
  RegisterEvent("RV");
}

void AnalyticsManager::OnInterstitialShown() {
  RegisterEvent("FS");
}

void AnalyticsManager::OnBannerShown() {
  RegisterEvent("Banner");
}

void AnalyticsManager::OnNewElementUnlocked() {
  if (elementDataManager == nullptr) {
    return;
  }
  const ElementId last = elementDataManager->lastMerge;
  // Inanimate merges alone count as progression: an index of 5 sends "Progression 5", and a Life
  // element sends nothing from here.
  if (last.type == ElementType::Inanimate) {
    RegisterEvent("Progression " + std::to_string(last.index));
  }
}

void AnalyticsManager::OnTutorialCompleted() {
  RegisterEvent("Tutorial Completed");
}

void AnalyticsManager::OnNewCellCreated() {
  RegisterEvent("Buy tile");
}

void AnalyticsManager::OnCoinShopItemPurchased() {
  // Nothing is sent without a coin shop or before it has a last commodity, since the event name is
  // built from the item's name.
  const Commodity* last = coinShop != nullptr ? coinShop->LastCommodity() : nullptr;
  if (last != nullptr) {
    RegisterEvent("Buy item " + last->name);
  }
}

void AnalyticsManager::OnCrystalShopBonusChestPurchased() {
  RegisterEvent("Chest Purchased");
}

}  // namespace game
