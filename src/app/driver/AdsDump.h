#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class AdNetwork;
class Container;
}  // namespace engine

namespace app {

struct SimulatedAds;

// The dump's "ads" member: the driver's wish for each kind ("interstitial", "rewarded"), then
// what the game and the network make of it: "consent" (stored), "state" of the provider,
// "bannerShown", "bannerHeight" (pixels), "interstitialPause" (seconds left, to the hundredth),
// "interstitialLoaded", "rewardedLoaded", "onScreen" (null, "interstitial" or "rewarded"),
// "placement" (of the advert on screen, else null), "closable" and "rewardIn" (seconds of the
// count-down left) while one is on screen.
nlohmann::ordered_json AdsDump(engine::Container* container, const SimulatedAds& wish,
                               engine::AdNetwork& network);

}  // namespace app
