#pragma once

#include <string>

namespace engine {

// Where a banner sits on the screen. Only the top centre is used.
enum class BannerPosition { TopCenter };

// What an ad mediation network tells the game. Every callback arrives on the main thread, from
// the network's Poll at the start of a frame later than the call that caused it, never inside
// that call: a caller may change its own state after asking and before hearing back. Ad units are
// the ids the game created or loaded them with.
class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;

  // Once per InitializeSdk; ad units may be created and loaded from then on.
  virtual void OnSdkInitialized() = 0;

  // One call per banner load (a banner reloads by itself) and per click.
  virtual void OnBannerLoaded(const std::string& adUnit) = 0;
  virtual void OnBannerClicked(const std::string& adUnit) = 0;

  virtual void OnInterstitialLoaded(const std::string& adUnit) = 0;
  virtual void OnInterstitialLoadFailed(const std::string& adUnit, int errorCode) = 0;
  virtual void OnInterstitialDisplayFailed(const std::string& adUnit, int errorCode) = 0;
  virtual void OnInterstitialDisplayed(const std::string& adUnit) = 0;
  virtual void OnInterstitialClicked(const std::string& adUnit) = 0;
  // The player closed the advert.
  virtual void OnInterstitialHidden(const std::string& adUnit) = 0;

  virtual void OnRewardedLoaded(const std::string& adUnit) = 0;
  virtual void OnRewardedLoadFailed(const std::string& adUnit, int errorCode) = 0;
  virtual void OnRewardedDisplayFailed(const std::string& adUnit, int errorCode) = 0;
  virtual void OnRewardedDisplayed(const std::string& adUnit) = 0;
  virtual void OnRewardedClicked(const std::string& adUnit) = 0;
  virtual void OnRewardedHidden(const std::string& adUnit) = 0;
  // Only when the player earned the reward of the video on screen.
  virtual void OnRewardedReceivedReward(const std::string& adUnit, const std::string& label,
                                        int amount) = 0;
};

// An ad mediation network: a key, an initialisation, one banner, and interstitial and rewarded
// adverts that are loaded, asked whether ready, and shown. Operations return at once; their
// outcome comes through the listener (see AdNetworkListener for when).
//
// The app owns one for its whole run and polls it once per frame; scenes come and go and set or
// clear the listener. Main thread only.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // The one listener, or null to stop hearing (a listener clears itself before it goes).
  // Callbacks already queued for an earlier listener are dropped.
  virtual void SetListener(AdNetworkListener* listener) = 0;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void InitializeSdk() = 0;

  // A created banner stays hidden until shown; it reloads by itself and reports each load.
  virtual void CreateBanner(const std::string& adUnit, BannerPosition position) = 0;
  // Immediate visibility changes.
  virtual void ShowBanner(const std::string& adUnit) = 0;
  virtual void HideBanner(const std::string& adUnit) = 0;

  virtual void LoadInterstitial(const std::string& adUnit) = 0;
  // True only while a loaded interstitial could be shown at once.
  virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
  virtual void ShowInterstitial(const std::string& adUnit) = 0;

  virtual void LoadRewardedAd(const std::string& adUnit) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnit) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnit) = 0;

  // Called by the app at the start of every frame with its real length: moves the network's own
  // clock and delivers the callbacks queued before this call.
  virtual void Poll(float realSeconds) = 0;
};

// A network that never answers: nothing initialises, nothing is ever ready. What the game gets
// where no advertising exists (tests, a build without a network).
class SilentAdNetwork final : public AdNetwork {
 public:
  void SetListener(AdNetworkListener*) override {}
  void SetSdkKey(const std::string&) override {}
  void InitializeSdk() override {}
  void CreateBanner(const std::string&, BannerPosition) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  void LoadInterstitial(const std::string&) override {}
  bool IsInterstitialReady(const std::string&) const override { return false; }
  void ShowInterstitial(const std::string&) override {}
  void LoadRewardedAd(const std::string&) override {}
  bool IsRewardedAdReady(const std::string&) const override { return false; }
  void ShowRewardedAd(const std::string&) override {}
  void Poll(float) override {}
};

}  // namespace engine
