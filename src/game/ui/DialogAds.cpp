#include "game/ui/DialogAds.h"

// The ad provider is not part of the game yet: every advert is "not ready".
namespace dialog_ads {

bool RewardedVideoLoaded(const AdProvider* /*provider*/) {
  return false;
}

bool InterstitialLoaded(const AdProvider* /*provider*/) {
  return false;
}

void ShowRewardedVideo(AdProvider* /*provider*/, DialogPlacement /*placement*/,
                       std::function<void()> /*onSuccess*/) {}

void ShowInterstitial(AdProvider* /*provider*/, DialogPlacement /*placement*/) {}

}  // namespace dialog_ads
