#pragma once

#include "app/driver/Script.h"

namespace app {

// How the simulated advert network behaves, as the driver's ads step last set it. Bound in the
// project container, where the advert provider's simulated network reads it.
struct SimulatedAds {
  AdFill interstitial = AdFill::Ready;
  AdFill rewarded = AdFill::Ready;
};

}  // namespace app
