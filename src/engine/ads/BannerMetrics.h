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
  // A banner that comes fades in over this many seconds, eased out, while the header beneath it
  // slides down to make room (and back up when it goes): the layout never jumps.
  static constexpr float kSlideSeconds = 0.35f;
  // A banner that shows within this many seconds of its scene's start (a returning player's,
  // once the network answers) belongs to the opening layout: it is there at once, and so is the
  // room made for it.
  static constexpr float kOpeningSeconds = 0.5f;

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

// Tells a scene's opening from the rest of its life, for the pieces that move with the banner
// (kOpeningSeconds): counted in real seconds, once a frame.
class BannerOpening {
 public:
  void Count(float realSeconds) {
    if (left_ > 0.0f) {
      left_ -= realSeconds;
    }
  }
  bool over() const { return left_ <= 0.0f; }

 private:
  float left_ = BannerMetrics::kOpeningSeconds;
};

}  // namespace engine
