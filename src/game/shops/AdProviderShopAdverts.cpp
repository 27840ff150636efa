/*
 * Passes the shops' advert requests to an ad provider found through the container on demand. Each
 * call goes through Provider and copes with null, so a scene without adverts needs no special
 * handling by callers.
 */
#include "game/shops/AdProviderShopAdverts.h"

#include "engine/di/Container.h"
#include "game/services/AdProvider.h"

namespace game {

AdProvider* AdProviderShopAdverts::Provider() const {
  // Only a found provider is remembered; after a null result the next call asks the container
  // again, so one bound later is still picked up.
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

void AdProviderShopAdverts::ShowRewardedVideo(Placements placement,
                                              std::function<void()> onSuccess) {
  AdProvider* provider = Provider();
  if (provider == nullptr) {
    // Without a provider the callback is dropped uncalled, so callers must not wait for it.
    return;
  }
  provider->OnRewardedVideoSuccess = std::move(onSuccess);
  provider->ShowRewardedVideo(placement);
}

void AdProviderShopAdverts::ShowInterstitial(Placements placement, bool forceShow,
                                             std::function<void()> onDismissed) {
  AdProvider* provider = Provider();
  if (provider == nullptr) {
    return;
  }
  if (onDismissed) {
    provider->OnInterstitialDismissed = std::move(onDismissed);
  }
  provider->ShowInterstitial(placement, forceShow);
}

void AdProviderShopAdverts::PauseInterstitials(double seconds) {
  if (AdProvider* provider = Provider()) {
    // The value is overwritten, not added to, so repeated calls with 30 leave 30.
    provider->lastTimeShowInterstitial = seconds;
  }
}

}  // namespace game
