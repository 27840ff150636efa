#pragma once

#include <functional>

#include "game/services/AdProvider.h"

namespace game {

// How a reward dialog talks to the injected ad provider, safe without one: with no provider
// every advert is "not ready", nothing shows, no reward is ever given and the dialog stays open.
//
// A rewarded video's reward comes only through onSuccess, which is set on the provider just
// before the video is asked for; a video that fails or is closed early never calls it.
namespace dialog_ads {

using Placements = AdProvider::Placements;

bool RewardedVideoLoaded(const AdProvider* provider);
bool InterstitialLoaded(const AdProvider* provider);
// Sets the provider's success callback to onSuccess, then asks for a rewarded video.
void ShowRewardedVideo(AdProvider* provider, Placements placement, std::function<void()> onSuccess);
// Asks for an interstitial without forcing it past the provider's own pause.
void ShowInterstitial(AdProvider* provider, Placements placement);

}  // namespace dialog_ads

}  // namespace game
