#pragma once

#include <functional>

#include "game/services/Placements.h"

namespace game {

// The few advert calls the shops make, so that the goods and dialogs do not depend on how the
// game's ad provider is built, and tests can decide every outcome. The scene binds one that
// forwards to the ad provider; a scene without one (no advertising) takes the "no advert ready"
// path everywhere: nothing is shown and nothing is granted.
//
// A reward is granted only from onSuccess, which the provider calls after a full view and never
// after a failed or abandoned one. Each Show replaces the callback of the previous request.
class ShopAdverts {
 public:
  virtual ~ShopAdverts() = default;

  virtual bool IsRewardedVideoLoaded() const = 0;
  virtual bool IsInterstitialLoaded() const = 0;
  virtual void ShowRewardedVideo(Placements placement, std::function<void()> onSuccess) = 0;
  // forceShow skips the pause between interstitials. onDismissed runs when the player closes
  // the advert; it may be empty.
  virtual void ShowInterstitial(Placements placement, bool forceShow,
                                std::function<void()> onDismissed) = 0;
  // No interstitial is shown for the next seconds unless forced.
  virtual void PauseInterstitials(double seconds) = 0;
};

}  // namespace game
