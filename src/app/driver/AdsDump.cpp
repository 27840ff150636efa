/*
 * Builds the advert section of the dump from three sources: the driver's wishes, the game's
 * provider and the network. The provider is looked for first in the container and then in the
 * scene, and the network is examined further only if it is the local one. Either may be absent;
 * the fields they feed then take neutral values, so the main keys stay the same. Only the keys
 * about an advert on screen come and go.
 */
#include "app/driver/AdsDump.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/driver/SimulatedAds.h"
#include "engine/di/Container.h"
#include "game/services/MaxAdProvider.h"
#include "platform/ads/LocalAdNetwork.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

const char* StateName(game::MaxAdProvider::State state) {
  switch (state) {
    case game::MaxAdProvider::State::Idle:
      return "idle";
    case game::MaxAdProvider::State::WaitingForSdk:
      return "waiting_for_network";
    case game::MaxAdProvider::State::WaitingForConsent:
      return "waiting_for_consent";
    case game::MaxAdProvider::State::Serving:
      return "serving";
  }
  // Reached only by a value outside the enumerators.
  return "idle";
}

// Rounds to two decimals and drops a needless fraction: 1.234 gives 1.23, while 2.999 rounds to
// 3.0 and is stored as the integer 3.
Json Hundredths(double value) {
  const double rounded = std::round(value * 100.0) / 100.0;
  if (rounded == std::floor(rounded)) {
    return static_cast<int64_t>(rounded);
  }
  return rounded;
}

}  // namespace

Json AdsDump(engine::Container* container, const SimulatedAds& wish, engine::AdNetwork& network) {
  Json ads = Json::object();
  ads["interstitial"] = std::string(AdFillName(wish.interstitial));
  ads["rewarded"] = std::string(AdFillName(wish.rewarded));

  // Looking must not make the provider: it is found in the scene, never made by the dump.
  game::MaxAdProvider* provider = nullptr;
  if (container != nullptr && container->IsResolved<game::AdProvider>()) {
    // The cast gives null when the container holds another kind of AdProvider, and the scene
    // search below then gets its turn.
    provider = dynamic_cast<game::MaxAdProvider*>(container->Resolve<game::AdProvider>());
  }
  if (provider == nullptr && container != nullptr && container->scene() != nullptr) {
    provider = container->scene()->FindObjectOfType<game::MaxAdProvider>(true);
  }
  // Null for any other network, in which case no advert is reported on screen.
  const auto* local = dynamic_cast<const platform::LocalAdNetwork*>(&network);

  // Here and below, the null test comes first, so a missing provider reads as false, "idle" or 0.
  ads["consent"] = provider != nullptr && provider->HasConsent();
  ads["state"] = provider != nullptr ? StateName(provider->state()) : "idle";
  ads["bannerShown"] = provider != nullptr && provider->bannerShown();
  ads["bannerHeight"] = Hundredths(provider != nullptr ? provider->BannerHeight() : 0.0);
  ads["interstitialPause"] =
      Hundredths(provider != nullptr ? std::max(provider->lastTimeShowInterstitial, 0.0) : 0.0);
  ads["interstitialLoaded"] = provider != nullptr && provider->isInterstitialLoaded();
  ads["rewardedLoaded"] = provider != nullptr && provider->isRewardedVideoLoaded();

  // Starts as JSON null and becomes a string only when the local network shows an advert; the
  // placement and the extra keys below hang on that difference.
  Json onScreen = nullptr;
  if (local != nullptr) {
    switch (local->onScreen().kind) {
      case platform::LocalAdKind::Interstitial:
        onScreen = "interstitial";
        break;
      case platform::LocalAdKind::Rewarded:
        onScreen = "rewarded";
        break;
      case platform::LocalAdKind::None:
        break;
    }
  }
  const bool showing = !onScreen.is_null();
  ads["onScreen"] = onScreen;
  ads["placement"] = showing && provider != nullptr
                         ? Json(std::string(game::AdProvider::PlacementName(provider->Placement)))
                         : Json(nullptr);
  // Showing implies that local is not null, since only the switch above can set onScreen; keep
  // that link if another source is added, because local is used here without a test.
  if (showing) {
    ads["closable"] = local->CanClose();
    // Only a rewarded advert has a countdown, so an interstitial gets "closable" but no
    // "rewardIn".
    if (local->onScreen().kind == platform::LocalAdKind::Rewarded) {
      ads["rewardIn"] = Hundredths(local->RewardSecondsLeft());
    }
  }
  return ads;
}

}  // namespace app
