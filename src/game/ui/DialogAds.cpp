/*
 * Passes a dialog's advert questions and requests on to a provider that may be null.
 */
#include "game/ui/DialogAds.h"

namespace game {

namespace dialog_ads {

bool RewardedVideoLoaded(const AdProvider* provider) {
  return provider != nullptr && provider->isRewardedVideoLoaded();
}

bool InterstitialLoaded(const AdProvider* provider) {
  return provider != nullptr && provider->isInterstitialLoaded();
}

void ShowRewardedVideo(AdProvider* provider, Placements placement,
                       std::function<void()> onSuccess) {
  if (provider == nullptr) {
    return;
  }
  // Set before the request, so a provider that succeeds during the call already finds it; it also
  // replaces the callback of an earlier request.
  provider->OnRewardedVideoSuccess = std::move(onSuccess);
  provider->ShowRewardedVideo(placement);
}

void ShowInterstitial(AdProvider* provider, Placements placement) {
  if (provider != nullptr) {
    provider->ShowInterstitial(placement, /*forceShow=*/false);
  }
}

}  // namespace dialog_ads

}  // namespace game
