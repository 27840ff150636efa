#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "game/core/EnumTraits.h"
#include "game/services/Placements.h"

namespace engine {
class Screen;
}

namespace game {

// The game's single door to advertising. Dialogs and shops ask it for a rewarded video or an
// interstitial at a named placement, ask whether one is ready, and hear what happened through
// the callbacks below and the bus (REWARDED_VIDEO_LOADED, REWARDED_VIDEO_SUCCESS,
// INTERSTITIAL_SHOWN, BANNER_SHOWN, BANNER_HIDDEN, GDRP_DLG_NEED_SHOW). One per game scene, found
// in the scene by the container (MaxAdProvider is the implementation).
//
// How a caller asks:
//
//   adProvider->OnRewardedVideoSuccess = [this] { GiveX2(); };  // set just before asking
//   adProvider->ShowRewardedVideo(AdProvider::Placements::LEVEL_UP);
//
// A reward is granted only from OnRewardedVideoSuccess, which runs when the network reports the
// reward of the video on screen, in a later frame than the request and at most once per set; a
// video that is not ready, fails or is closed early gives nothing (OnRewardedVideoFail runs).
// The bonus chest sets OnInterstitialDismissed and asks with forceShow; its chest comes when the
// interstitial closes, or at once when none is ready.
//
// Every callback slot holds at most one target; setting it replaces the previous target. The
// provider empties a slot before running its target (all but OnRewardedVideoLoaded, which stays
// set), so a target runs once per set even when it asks for another advert from inside itself.
class AdProvider : public engine::Component {
 public:
  // Where an advert is asked for (see Placements.h).
  using Placements = game::Placements;

  // Names of the per-kind counter events of analytics.
  static constexpr const char* EN_BANNER_ADS_WATCH = "banner_ads_watch";
  static constexpr const char* EN_INTERSTITIAL_ADS_WATCH = "interstitial_ads_watch";
  static constexpr const char* EN_REWARDED_ADS_WATCH = "rewarded_ads_watch";

  // Seconds without unforced interstitials after launch, after any advert closes and after a
  // coin-shop purchase.
  static constexpr double kInterstitialPause = 30.0;

  // Seconds left of the interstitial pause; counts down with game time and may end slightly
  // below 0. The coin shop sets it to kInterstitialPause directly on a purchase.
  double lastTimeShowInterstitial = 0.0;
  // The placement of the advert asked for most recently; later callbacks report it.
  Placements Placement = Placements::CRYSTAL_SHOP_BONUS_CHEST;

  // Runs on every rewarded load; stays set.
  std::function<void()> OnRewardedVideoLoaded{};
  // The reward of the video on screen was earned: grant it here, and only here.
  std::function<void()> OnRewardedVideoSuccess{};
  // No video was ready, it failed to display, or it closed (with or without the reward).
  std::function<void()> OnRewardedVideoFail{};
  std::function<void()> OnInterstitialShown{};
  // The interstitial closed, or none was ready when asked (not when the request was refused by
  // the level or the pause: then the target stays pending until the next one closes).
  std::function<void()> OnInterstitialDismissed{};

  // Whether the network has an advert of that kind ready now. False before consent.
  virtual bool isRewardedVideoLoaded() const = 0;
  virtual bool isInterstitialLoaded() const = 0;
  // Starts advertising: called once per game scene by the game manager, after progress is
  // loaded, when the settings enable adverts.
  virtual void Init() = 0;
  // Shows a rewarded video when one is ready, else runs OnRewardedVideoFail. No pause and no
  // level rule apply.
  virtual void ShowRewardedVideo(Placements placement) = 0;
  // Shows the banner once the tutorial is complete (stored "tutorial_complete"); else nothing.
  virtual void EnableBanner() = 0;
  virtual void DisableBanner() = 0;
  // Asks for an interstitial. Nothing at all at level 1, nor during the pause unless forceShow
  // (only the bonus chest forces). Otherwise shows one when ready, or runs
  // OnInterstitialDismissed at once when none is.
  virtual void ShowInterstitial(Placements placement, bool forceShow) = 0;
  // Records the player's consent ("GDRP" = 1) and starts loading every kind of advert. The
  // consent dialog calls it when it closes.
  virtual void AcceptGDRP() = 0;

  // The banner's height in screen pixels: 93 dp on a tablet, 53 dp otherwise, at the screen's
  // dpi (0 dpi counts as 160). 0 without a screen.
  float BannerHeight() const;
  // The screen's diagonal is above 6.5 inches at its reported dpi (0 dpi: a tablet).
  bool IsTablet() const;
  // Restarts the interstitial pause.
  void ResetADTimer();

  // The member's name, as analytics and the driver's dump report a placement.
  static std::string_view PlacementName(Placements placement);

  void Inject(engine::Container& container) override;

 protected:
  // Empties the slot, then runs what it held: the target may set the slot again or ask for
  // another advert without being run a second time for this set.
  static void InvokeOnce(std::function<void()>& slot);

  // Injected; optional: the headless game scene of the scene tests and benchmarks binds no
  // screen, and then no banner space is reserved.
  const engine::Screen* screen = nullptr;
};

}  // namespace game
