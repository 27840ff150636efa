#pragma once

#include "game/shops/ShopAdverts.h"

namespace engine {
class Container;
}

namespace game {

class AdProvider;

// The shops' advert calls on the scene's ad provider. The provider is looked up when first
// needed, so the binding does not depend on the order the scene made things in; a scene without
// one answers "nothing ready" and shows nothing.
class AdProviderShopAdverts : public ShopAdverts {
 public:
  explicit AdProviderShopAdverts(engine::Container& container) : container_(&container) {}

  bool IsRewardedVideoLoaded() const override;
  bool IsInterstitialLoaded() const override;
  // Sets the provider's success slot to onSuccess just before asking, as the provider expects.
  void ShowRewardedVideo(Placements placement, std::function<void()> onSuccess) override;
  // Sets the dismissal slot only when onDismissed is given, so a close-time interstitial does
  // not drop a bonus chest still waiting for its advert to close.
  void ShowInterstitial(Placements placement, bool forceShow,
                        std::function<void()> onDismissed) override;
  void PauseInterstitials(double seconds) override;

 private:
  AdProvider* Provider() const;

  engine::Container* container_ = nullptr;
  // Found on first use; optional: a build without adverts binds none, and nothing is ever ready.
  mutable AdProvider* provider_ = nullptr;
};

}  // namespace game
