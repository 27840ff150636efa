#pragma once

#include <cmath>

namespace engine {

// The size of a standard top banner on a screen, shared by the game's layout and by the network
// that draws the banner, so both agree on the strip the header must clear.
struct BannerMetrics {
  static constexpr float kPhoneHeightDp = 53.0f;
  static constexpr float kTabletHeightDp = 93.0f;
  static constexpr float kTabletInches = 6.5f;  // a larger diagonal is a tablet
  static constexpr float kBaselineDpi = 160.0f;

  // The diagonal in inches at the dpi the screen reports; a reported 0 gives an infinite
  // diagonal.
  static float DiagonalInches(float widthPixels, float heightPixels, float dpi) {
    if (dpi <= 0.0f) {
      return INFINITY;
    }
    const float w = widthPixels / dpi;
    const float h = heightPixels / dpi;
    return std::sqrt(w * w + h * h);
  }
  // Exactly 6.5 inches is still a phone.
  static bool IsTablet(float widthPixels, float heightPixels, float dpi) {
    return DiagonalInches(widthPixels, heightPixels, dpi) > kTabletInches;
  }
  // Screen pixels; a reported dpi of 0 counts as the 160 dpi baseline.
  static float HeightPixels(float widthPixels, float heightPixels, float dpi) {
    const float dp = IsTablet(widthPixels, heightPixels, dpi) ? kTabletHeightDp : kPhoneHeightDp;
    const float density = (dpi > 0.0f ? dpi : kBaselineDpi) / kBaselineDpi;
    return dp * density;
  }
};

}  // namespace engine
