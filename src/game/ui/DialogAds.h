#pragma once

#include <functional>

class AdProvider;

// The advert placements the reward dialogs ask at.
enum class DialogPlacement {
  LEVEL_UP,
  OFFLINE_EARNINGS,
  MESSAGE_BOX_BONUS_CRATE,
  MESSAGE_BOX_NEW_ELEMENT
};

// How a reward dialog talks to the injected ad provider. With no provider every advert is "not
// ready": nothing loads, nothing shows, no reward is ever given, and the dialog stays open.
//
// A rewarded video's reward comes only through onSuccess, which is set on the provider just
// before the video is asked for; a video that fails or is closed early never calls it.
namespace dialog_ads {

bool RewardedVideoLoaded(const AdProvider* provider);
bool InterstitialLoaded(const AdProvider* provider);
// Sets the provider's success callback to onSuccess, then asks for a rewarded video.
void ShowRewardedVideo(AdProvider* provider, DialogPlacement placement,
                       std::function<void()> onSuccess);
// Asks for an interstitial without forcing it past the provider's own pause.
void ShowInterstitial(AdProvider* provider, DialogPlacement placement);

}  // namespace dialog_ads
