#pragma once

#include <cstdint>
#include <string>

#include "engine/ads/AdCallbackQueue.h"
#include "engine/ads/AdNetwork.h"
#include "engine/services/Random.h"

namespace platform {

// How the local network serves, from the edition's settings.
struct LocalAdSettings {
  float interstitialSeconds = 5.0f;  // length of an interstitial
  float rewardedSeconds = 15.0f;     // count-down of a rewarded video before its reward
  float loadSeconds = 1.0f;          // simulated latency of every load
  float fillRate = 1.0f;             // share of loads that find an advert (0..1)
  float loadFailureRate = 0.0f;      // share of loads that fail outright (0..1)
  float displayFailureRate = 0.0f;   // share of shows that fail to display (0..1)
  // The interstitial's close control appears this long after it shows.
  float closeDelaySeconds = 2.0f;
  // Seconds between two banner loads while the banner exists.
  float bannerRefreshSeconds = 30.0f;
  // Headless runs: an advert ends by itself at the end of its length (a rewarded one right after
  // its reward), as if the player closed it then.
  bool endsByItself = false;
};

// What the network does with one kind of advert from now on, over the settings' rates.
enum class LocalAdMode {
  Configured,   // the settings' fill and failure rates
  Ready,        // every load fills and every show plays to its end
  NoFill,       // nothing is ready: a loaded advert is dropped (reported as a failed load)
                // and every load fails with no fill
  FailDisplay,  // loads fill, every show fails to display
  Abandon,      // rewarded: the player closes the video before its reward
};

enum class LocalAdKind { None, Interstitial, Rewarded };

// The game's own adverts served on this machine, so a desktop player sees what a phone player
// sees: loads take a simulated latency, an interstitial is a full-screen card whose close
// control appears after closeDelaySeconds, a rewarded video is a full-screen card with a
// count-down that earns its reward only when it runs out (closing it earlier gives nothing), and
// the banner is a strip at the top. This class is the network's model; AdOverlay draws it in the
// running scene and passes the player's taps back (Close, Click, ClickBanner).
//
// Time is the app's real frame time, passed to Poll; every callback is queued and delivered at
// the start of a later Poll. One advert is on screen at most. Error codes: 204 no fill, -1 a
// failed load or display, -2 a show with nothing loaded.
class LocalAdNetwork final : public engine::AdNetwork {
 public:
  static constexpr int kNoFill = 204;
  static constexpr int kFailed = -1;
  static constexpr int kNotLoaded = -2;

  struct OnScreen {
    LocalAdKind kind = LocalAdKind::None;
    float elapsed = 0.0f;  // seconds it has been shown
    float length = 0.0f;   // its length (a rewarded video's count-down)
    bool rewardEarned = false;
  };

  explicit LocalAdNetwork(const LocalAdSettings& settings = {}, uint32_t seed = 1);

  void SetInterstitialMode(LocalAdMode mode);
  void SetRewardedMode(LocalAdMode mode);
  LocalAdMode interstitialMode() const { return interstitial_.mode; }
  LocalAdMode rewardedMode() const { return rewarded_.mode; }
  const LocalAdSettings& settings() const { return settings_; }

  const OnScreen& onScreen() const { return onScreen_; }
  // The player may close the advert on screen now.
  bool CanClose() const;
  // Seconds until a rewarded video earns its reward (0 once earned or for other kinds).
  float RewardSecondsLeft() const;
  bool bannerVisible() const { return banner_.created && banner_.shown; }
  bool initialized() const { return initialized_; }

  // The player's taps on the card and the banner. Close does nothing while CanClose is false.
  void Close();
  void Click();
  void ClickBanner();
  // The scene showing the card went: whatever is on screen closes as if the player closed it.
  void Abort();

  // AdNetwork.
  void SetListener(engine::AdNetworkListener* listener) override;
  void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
  void InitializeSdk() override;
  void CreateBanner(const std::string& adUnit, engine::BannerPosition position) override;
  void ShowBanner(const std::string& adUnit) override;
  void HideBanner(const std::string& adUnit) override;
  void LoadInterstitial(const std::string& adUnit) override;
  bool IsInterstitialReady(const std::string& adUnit) const override;
  void ShowInterstitial(const std::string& adUnit) override;
  void LoadRewardedAd(const std::string& adUnit) override;
  bool IsRewardedAdReady(const std::string& adUnit) const override;
  void ShowRewardedAd(const std::string& adUnit) override;
  void Poll(float realSeconds) override;

  // Callbacks waiting for the next Poll (tests and benchmarks).
  size_t pendingCallbacks() const { return queue_.size(); }

 private:
  using Kind = engine::AdCallbackQueue::Kind;
  enum class UnitState { Empty, Loading, Loaded };

  struct Unit {
    LocalAdKind kind = LocalAdKind::None;
    std::string adUnit{};
    UnitState state = UnitState::Empty;
    float loadLeft = 0.0f;
    LocalAdMode mode = LocalAdMode::Configured;
  };

  struct Banner {
    bool created = false;
    bool shown = false;
    std::string adUnit{};
    float nextLoad = 0.0f;  // seconds until the next load is reported
  };

  void SetMode(Unit& unit, LocalAdMode mode);
  void Load(Unit& unit, const std::string& adUnit);
  void FinishLoad(Unit& unit);
  void Show(Unit& unit, const std::string& adUnit);
  void Advance(Unit& unit, float seconds);
  void AdvanceScreen(float seconds);
  void EndOnScreen();
  bool Chance(float rate);
  Kind LoadedKind(const Unit& unit) const;
  Kind LoadFailedKind(const Unit& unit) const;

  LocalAdSettings settings_{};
  engine::Random random_;
  engine::AdCallbackQueue queue_{};
  engine::AdNetworkListener* listener_ = nullptr;
  std::string sdkKey_{};
  bool initialized_ = false;
  Unit interstitial_{};
  Unit rewarded_{};
  Banner banner_{};
  OnScreen onScreen_{};
  std::string onScreenUnit_{};
};

}  // namespace platform
