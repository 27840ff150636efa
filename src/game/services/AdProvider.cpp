/*
 * Holds the parts of advertising that do not depend on a particular network: banner size and
 * tablet check from the injected screen, the interstitial pause, placement names and the one-shot
 * callbacks. Inject must run before the size queries, which otherwise answer as if there were no
 * screen.
 */
#include "game/services/AdProvider.h"

#include <string>
#include <utility>

#include "engine/ads/BannerMetrics.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "game/core/MyDebug.h"

namespace game {

void AdProvider::Inject(engine::Container& container) {
  screen = container.Resolve<engine::Screen>();
}

bool AdProvider::IsTablet() const {
  if (screen == nullptr) {
    return false;
  }
  const float inches = engine::BannerMetrics::DiagonalInches(
      static_cast<float>(screen->width()), static_cast<float>(screen->height()), screen->dpi());
  MyDebug::Log("Getting device inches: " + std::to_string(inches));
  return inches > engine::BannerMetrics::kTabletInches;
}

float AdProvider::BannerHeight() const {
  if (screen == nullptr) {
    return 0.0f;
  }
  const float height = engine::BannerMetrics::HeightPixels(
      static_cast<float>(screen->width()), static_cast<float>(screen->height()), screen->dpi());
  MyDebug::Log("AD MANAGER: Banner Height: " + std::to_string(height) +
               ", dpi: " + std::to_string(screen->dpi()));
  return height;
}

void AdProvider::ResetADTimer() {
  lastTimeShowInterstitial = kInterstitialPause;
}

std::string_view AdProvider::PlacementName(Placements placement) {
  for (const auto& entry : EnumTraits<Placements>::entries) {
    if (entry.value == placement) {
      return entry.name;
    }
  }
  // A value missing from the enum's entries yields an empty view.
  return {};
}

void AdProvider::InvokeOnce(std::function<void()>& slot) {
  // The target is moved into a local, so the running function stays alive even if it assigns a new
  // one to the slot.
  std::function<void()> target = std::exchange(slot, nullptr);
  if (target) {
    target();
  }
}

}  // namespace game
