/*
 * Carries the shops' advert requests over to the ad provider, translating shop placements into the
 * provider's own. Every public call goes through Provider(), so while no provider is found the
 * readiness questions answer false and the other calls do nothing. Callbacks are put into the
 * provider's slots before the show call, so they are already in place if the advert ends at once.
 */
#include "game/shops/AdProviderShopAdverts.h"

#include "engine/di/Container.h"
#include "game/services/AdProvider.h"

namespace {

AdProvider::Placements ToPlacement(ShopPlacement placement) {
  switch (placement) {
    case ShopPlacement::CRYSTAL_SHOP_BONUS_CHEST:
      return AdProvider::Placements::CRYSTAL_SHOP_BONUS_CHEST;
    case ShopPlacement::CRYSTAL_SHOP_COMMODITY_MULTIPLIER_BOOST:
      return AdProvider::Placements::CRYSTAL_SHOP_COMMODITY_MULTIPLIER_BOOST;
    case ShopPlacement::CRYSTAL_SHOP_COMMODITY_ELEMENT:
      return AdProvider::Placements::CRYSTAL_SHOP_COMMODITY_ELEMENT;
    case ShopPlacement::CRYSTAL_SHOP_CLOSE:
      return AdProvider::Placements::CRYSTAL_SHOP_CLOSE;
    case ShopPlacement::COIN_SHOP_CLOSE:
      return AdProvider::Placements::COIN_SHOP_CLOSE;
  }
  // Reached when the value matches none of the cases above; it is then treated as closing the
  // crystal shop.
  return AdProvider::Placements::CRYSTAL_SHOP_CLOSE;
}

}  // namespace

AdProvider* AdProviderShopAdverts::Provider() const {
  // Only a successful lookup is remembered: while provider_ is null, the next call resolves again.
  if (provider_ == nullptr && container_ != nullptr) {
    provider_ = container_->Resolve<AdProvider>();
  }
  return provider_;
}

bool AdProviderShopAdverts::IsRewardedVideoLoaded() const {
  const AdProvider* provider = Provider();
  return provider != nullptr && provider->isRewardedVideoLoaded();
}

bool AdProviderShopAdverts::IsInterstitialLoaded() const {
  const AdProvider* provider = Provider();
  return provider != nullptr && provider->isInterstitialLoaded();
}

void AdProviderShopAdverts::ShowRewardedVideo(ShopPlacement placement,
                                              std::function<void()> onSuccess) {
  AdProvider* provider = Provider();
  if (provider == nullptr) {
    return;
  }
  provider->OnRewardedVideoSuccess = std::move(onSuccess);
  provider->ShowRewardedVideo(ToPlacement(placement));
}

void AdProviderShopAdverts::ShowInterstitial(ShopPlacement placement, bool forceShow,
                                             std::function<void()> onDismissed) {
  AdProvider* provider = Provider();
  if (provider == nullptr) {
    return;
  }
  if (onDismissed) {
    provider->OnInterstitialDismissed = std::move(onDismissed);
  }
  provider->ShowInterstitial(ToPlacement(placement), forceShow);
}

void AdProviderShopAdverts::PauseInterstitials(double seconds) {
  if (AdProvider* provider = Provider()) {
    // The value replaces the one stored before, so repeated calls do not add up.
    provider->lastTimeShowInterstitial = seconds;
  }
}
