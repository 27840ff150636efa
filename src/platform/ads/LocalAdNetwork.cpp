/*
 * Simulates an advert network as a small state machine driven by Poll. Each unit goes from Empty
 * through Loading to Loaded, and a show empties it again while the advert itself moves to
 * onScreen_. Interstitial and rewarded adverts share the same load and show code, told apart by
 * the unit's kind. Requests and taps change state at once, but their outcomes go into a queue, so
 * the listener is not called from inside the request that caused them.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <algorithm>

namespace platform {

// The kinds must be set before any load or show, because the shared code picks its callbacks by
// them.
LocalAdNetwork::LocalAdNetwork(const LocalAdSettings& settings, uint32_t seed)
    : settings_(settings), random_(seed) {
  interstitial_.kind = LocalAdKind::Interstitial;
  rewarded_.kind = LocalAdKind::Rewarded;
}

void LocalAdNetwork::SetInterstitialMode(LocalAdMode mode) {
  // Interstitials have no reward to walk away from.
  SetMode(interstitial_, mode == LocalAdMode::Abandon ? LocalAdMode::Ready : mode);
}

void LocalAdNetwork::SetRewardedMode(LocalAdMode mode) {
  SetMode(rewarded_, mode);
}

// The mode is read when a load finishes, when an advert is shown and, for Abandon, while a video
// plays. A change therefore also affects a load already under way. An advert already on screen
// stays there when the mode becomes NoFill.
void LocalAdNetwork::SetMode(Unit& unit, LocalAdMode mode) {
  unit.mode = mode;
  if (mode == LocalAdMode::NoFill && unit.state == UnitState::Loaded) {
    // The advert that was there expires; the game hears of it as a failed load and retries,
    // so it finds adverts again once the mode changes back.
    unit.state = UnitState::Empty;
    queue_.Push(LoadFailedKind(unit), unit.adUnit, kNoFill);
  }
}

// A rewarded video can be closed from its first moment, at the cost of the reward.
bool LocalAdNetwork::CanClose() const {
  switch (onScreen_.kind) {
    case LocalAdKind::Interstitial:
      return onScreen_.elapsed >= settings_.closeDelaySeconds;
    case LocalAdKind::Rewarded:
      return true;
    case LocalAdKind::None:
      break;
  }
  return false;
}

float LocalAdNetwork::RewardSecondsLeft() const {
  if (onScreen_.kind != LocalAdKind::Rewarded || onScreen_.rewardEarned) {
    return 0.0f;
  }
  return std::max(onScreen_.length - onScreen_.elapsed, 0.0f);
}

void LocalAdNetwork::Close() {
  if (CanClose()) {
    EndOnScreen();
  }
}

// A click is only reported; the advert stays on screen and its clock runs on.
void LocalAdNetwork::Click() {
  if (onScreen_.kind == LocalAdKind::Interstitial) {
    queue_.Push(Kind::InterstitialClicked, onScreenUnit_);
  } else if (onScreen_.kind == LocalAdKind::Rewarded) {
    queue_.Push(Kind::RewardedClicked, onScreenUnit_);
  }
}

void LocalAdNetwork::ClickBanner() {
  if (bannerVisible()) {
    queue_.Push(Kind::BannerClicked, banner_.adUnit);
  }
}

// Unlike Close this does not ask CanClose, so an interstitial still inside its close delay ends
// too.
void LocalAdNetwork::Abort() {
  if (onScreen_.kind != LocalAdKind::None) {
    EndOnScreen();
  }
}

void LocalAdNetwork::SetListener(engine::AdNetworkListener* listener) {
  // Callbacks queued for the previous listener must not reach the new one. Setting the same
  // listener again keeps them.
  if (listener != listener_) {
    queue_.Clear();
  }
  listener_ = listener;
}

void LocalAdNetwork::InitializeSdk() {
  initialized_ = true;
  queue_.Push(Kind::SdkInitialized);
}

void LocalAdNetwork::CreateBanner(const std::string& adUnit, engine::BannerPosition) {
  // Repeating the call for the same unit keeps its load timer and visibility. Another unit
  // replaces the banner, which stays hidden until ShowBanner names it.
  if (banner_.created && banner_.adUnit == adUnit) {
    return;
  }
  banner_.created = true;
  banner_.shown = false;
  banner_.adUnit = adUnit;
  banner_.nextLoad = settings_.loadSeconds;
}

void LocalAdNetwork::ShowBanner(const std::string& adUnit) {
  if (banner_.created && banner_.adUnit == adUnit) {
    banner_.shown = true;
  }
}

void LocalAdNetwork::HideBanner(const std::string& adUnit) {
  if (banner_.created && banner_.adUnit == adUnit) {
    banner_.shown = false;
  }
}

void LocalAdNetwork::LoadInterstitial(const std::string& adUnit) {
  Load(interstitial_, adUnit);
}

// An advert on screen makes this false even when the next one is loaded, in line with Show, which
// refuses a second advert.
bool LocalAdNetwork::IsInterstitialReady(const std::string& adUnit) const {
  return interstitial_.state == UnitState::Loaded && interstitial_.adUnit == adUnit &&
         onScreen_.kind == LocalAdKind::None;
}

void LocalAdNetwork::ShowInterstitial(const std::string& adUnit) {
  Show(interstitial_, adUnit);
}

void LocalAdNetwork::LoadRewardedAd(const std::string& adUnit) {
  Load(rewarded_, adUnit);
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnit) const {
  return rewarded_.state == UnitState::Loaded && rewarded_.adUnit == adUnit &&
         onScreen_.kind == LocalAdKind::None;
}

void LocalAdNetwork::ShowRewardedAd(const std::string& adUnit) {
  Show(rewarded_, adUnit);
}

LocalAdNetwork::Kind LocalAdNetwork::LoadedKind(const Unit& unit) const {
  return unit.kind == LocalAdKind::Interstitial ? Kind::InterstitialLoaded : Kind::RewardedLoaded;
}

LocalAdNetwork::Kind LocalAdNetwork::LoadFailedKind(const Unit& unit) const {
  return unit.kind == LocalAdKind::Interstitial ? Kind::InterstitialLoadFailed
                                                : Kind::RewardedLoadFailed;
}

// Asking for a different unit id restarts the load and drops whatever was loading or loaded under
// the old id, without a callback.
void LocalAdNetwork::Load(Unit& unit, const std::string& adUnit) {
  if (unit.state != UnitState::Empty && unit.adUnit == adUnit) {
    return;  // one advert per unit: asking again while it loads or waits changes nothing
  }
  unit.adUnit = adUnit;
  unit.state = UnitState::Loading;
  unit.loadLeft = settings_.loadSeconds;
}

void LocalAdNetwork::FinishLoad(Unit& unit) {
  bool filled = true;
  int code = kNoFill;
  switch (unit.mode) {
    case LocalAdMode::NoFill:
      filled = false;
      break;
    case LocalAdMode::Configured:
      // The fill rate applies only to loads that did not fail outright. With a failure rate of 0.1
      // and a fill rate of 0.8, 10% fail, 18% (0.9 × 0.2) find no advert and 72% load.
      if (Chance(settings_.loadFailureRate)) {
        filled = false;
        code = kFailed;
      } else if (!Chance(settings_.fillRate)) {
        filled = false;
      }
      break;
    case LocalAdMode::Ready:
    case LocalAdMode::FailDisplay:
    case LocalAdMode::Abandon:
      break;
  }
  if (filled) {
    unit.state = UnitState::Loaded;
    queue_.Push(LoadedKind(unit), unit.adUnit);
  } else {
    unit.state = UnitState::Empty;
    queue_.Push(LoadFailedKind(unit), unit.adUnit, code);
  }
}

void LocalAdNetwork::Show(Unit& unit, const std::string& adUnit) {
  const Kind failed = unit.kind == LocalAdKind::Interstitial ? Kind::InterstitialDisplayFailed
                                                             : Kind::RewardedDisplayFailed;
  // Refused before the unit is touched, so a loaded advert survives and can be shown later.
  if (onScreen_.kind != LocalAdKind::None) {
    queue_.Push(failed, adUnit, kFailed);
    return;
  }
  if (unit.state != UnitState::Loaded || unit.adUnit != adUnit) {
    queue_.Push(failed, adUnit, kNotLoaded);
    return;
  }
  unit.state = UnitState::Empty;  // the advert moves to the screen; the unit may load the next
  // The unit is already empty here, so a failed display uses the advert up and the game has to
  // load again.
  if (unit.mode == LocalAdMode::FailDisplay ||
      (unit.mode == LocalAdMode::Configured && Chance(settings_.displayFailureRate))) {
    queue_.Push(failed, adUnit, kFailed);
    return;
  }
  onScreen_ = OnScreen{};
  onScreen_.kind = unit.kind;
  onScreen_.length = unit.kind == LocalAdKind::Interstitial ? settings_.interstitialSeconds
                                                            : settings_.rewardedSeconds;
  // Kept apart from the unit's own id, which a new Load may change while this advert is still
  // showing.
  onScreenUnit_ = adUnit;
  queue_.Push(unit.kind == LocalAdKind::Interstitial ? Kind::InterstitialDisplayed
                                                     : Kind::RewardedDisplayed,
              adUnit);
}

void LocalAdNetwork::EndOnScreen() {
  // The kind is copied first because the reset below wipes it. A rewarded video closed early gets
  // only the hidden callback.
  const LocalAdKind kind = onScreen_.kind;
  onScreen_ = OnScreen{};
  if (kind == LocalAdKind::Interstitial) {
    queue_.Push(Kind::InterstitialHidden, onScreenUnit_);
  } else if (kind == LocalAdKind::Rewarded) {
    queue_.Push(Kind::RewardedHidden, onScreenUnit_);
  }
}

// Rates of 0 and 1 are exact and draw no random number.
bool LocalAdNetwork::Chance(float rate) {
  if (rate <= 0.0f) {
    return false;
  }
  if (rate >= 1.0f) {
    return true;
  }
  return random_.Value() < rate;
}

void LocalAdNetwork::Advance(Unit& unit, float seconds) {
  if (unit.state != UnitState::Loading) {
    return;
  }
  unit.loadLeft -= seconds;
  if (unit.loadLeft <= 0.0f) {
    FinishLoad(unit);
  }
}

void LocalAdNetwork::AdvanceScreen(float seconds) {
  if (onScreen_.kind == LocalAdKind::None) {
    return;
  }
  onScreen_.elapsed += seconds;
  if (onScreen_.kind == LocalAdKind::Rewarded) {
    // The close falls at the smaller of the close delay and half the length: 2 s for a 15 s video,
    // 1.5 s for a 3 s one. It is tested before the reward, so even one long frame past the end
    // earns nothing.
    if (rewarded_.mode == LocalAdMode::Abandon &&
        onScreen_.elapsed >= std::min(settings_.closeDelaySeconds, onScreen_.length * 0.5f)) {
      EndOnScreen();  // walked away before the count-down ran out
      return;
    }
    // The flag lets the reward be queued once, as the video may stay open long after its
    // count-down. The reward goes in before the hidden callback, so the listener hears them in
    // that order.
    if (!onScreen_.rewardEarned && onScreen_.elapsed >= onScreen_.length) {
      onScreen_.rewardEarned = true;
      queue_.Push(Kind::RewardedReceivedReward, onScreenUnit_, 1);
      if (settings_.endsByItself) {
        EndOnScreen();
      }
    }
    return;
  }
  if (settings_.endsByItself && onScreen_.elapsed >= onScreen_.length) {
    EndOnScreen();
  }
}

void LocalAdNetwork::Poll(float realSeconds) {
  // What was queued before this frame goes out first; what happens now is heard next frame.
  queue_.Deliver(listener_);
  // A negative frame time counts as zero, so no timer runs backwards.
  const float seconds = std::max(realSeconds, 0.0f);
  Advance(interstitial_, seconds);
  Advance(rewarded_, seconds);
  AdvanceScreen(seconds);
  if (banner_.created) {
    banner_.nextLoad -= seconds;
    if (banner_.nextLoad <= 0.0f) {
      queue_.Push(Kind::BannerLoaded, banner_.adUnit);
      // Adding to the remainder keeps the rhythm: from -0.02 with a 30 s refresh the next load is
      // due in 29.98 s. The minimum of 1 s stops a zero setting from queueing a load on every
      // Poll. After a long gap the missed loads catch up one per Poll.
      banner_.nextLoad += std::max(settings_.bannerRefreshSeconds, 1.0f);
    }
  }
}

}  // namespace platform
