#pragma once

#include <string>
#include <string_view>

#include "engine/ads/AdNetwork.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/EventManager.h"
#include "game/services/AdProvider.h"

namespace engine {
class KeyValueStore;
}

namespace game {

class AnalyticsManager;
class ExperienceManager;
struct GameConfig;

// AdProvider over the app's ad mediation network (engine::AdNetwork). A scene component: the
// container binds AdProvider to it and injects the settings, the bus, the analytics manager (each
// advert's display, click and reward is reported with its placement) and the experience manager;
// the network and the store are the app's.
//
// Life: idle until Init; then waiting for the network to initialise; then, without a stored
// consent, waiting for the consent dialog (GDRP_DLG_NEED_SHOW raised); from AcceptGDRP on it
// serves, keeping one interstitial and one rewarded video loading or loaded at all times (a failed
// load retries 3 seconds later, one retry at a time per kind). Until it serves nothing is created
// or loaded and every request takes the not-ready path.
//
// There is no path that grants a reward without the network's reward callback: without a network
// (or before consent) a rewarded request fails. A reward counts once per video shown, however
// often the network reports it, and only while that video is on screen (a reward reported after
// its close is ignored). Callbacks the network sends for adverts the provider did not show
// (a second hidden, a reward with no video) are logged and ignored.
class MaxAdProvider final : public AdProvider, private engine::AdNetworkListener {
 public:
  static constexpr float kRetryDelay = 3.0f;  // seconds after a failed load
  static constexpr const char* kConsentKey = "GDRP";
  static constexpr const char* kTutorialCompleteKey = "tutorial_complete";

  enum class State { Idle, WaitingForSdk, WaitingForConsent, Serving };

  // Injected, required but for analyticsManager: never null once injected.
  const GameConfig* config = nullptr;
  EventManager* eventManager = nullptr;
  // optional: a build without analytics binds none; nothing is reported then.
  AnalyticsManager* analyticsManager = nullptr;
  ExperienceManager* experienceManager = nullptr;
  std::string interstitialAdUnitId{};
  std::string bannerAdUnitId{};
  std::string rewardedAdUnitId{};

  void Inject(engine::Container& container) override;
  void Update() override;
  void OnDestroy() override;

  bool isRewardedVideoLoaded() const override;
  bool isInterstitialLoaded() const override;
  void Init() override;
  void ShowRewardedVideo(Placements placement) override;
  void EnableBanner() override;
  void DisableBanner() override;
  void ShowInterstitial(Placements placement, bool forceShow) override;
  void AcceptGDRP() override;

  State state() const { return state_; }
  // The stored consent: "GDRP" holding a non-zero integer (text there is no consent).
  bool HasConsent() const;
  bool bannerShown() const { return bannerShown_; }
  // An advert of that kind was shown and has not closed yet.
  bool interstitialOnScreen() const { return interstitialOnScreen_; }
  bool rewardedOnScreen() const { return rewardedOnScreen_; }

 private:
  void LoadInterstitial();
  void LoadRewardedAd();
  void StartServing();
  bool TutorialComplete() const;
  void Raise(GameEvent gameEvent);
  // "video_ads_watch" with the placement, the result ("watched", "clicked") and the kind.
  void ReportAd(std::string_view placement, const char* result, const char* adType);

  void OnSdkInitialized() override;
  void OnBannerLoaded(const std::string& adUnit) override;
  void OnBannerClicked(const std::string& adUnit) override;
  void OnInterstitialLoaded(const std::string& adUnit) override;
  void OnInterstitialLoadFailed(const std::string& adUnit, int errorCode) override;
  void OnInterstitialDisplayFailed(const std::string& adUnit, int errorCode) override;
  void OnInterstitialDisplayed(const std::string& adUnit) override;
  void OnInterstitialClicked(const std::string& adUnit) override;
  void OnInterstitialHidden(const std::string& adUnit) override;
  void OnRewardedLoaded(const std::string& adUnit) override;
  void OnRewardedLoadFailed(const std::string& adUnit, int errorCode) override;
  void OnRewardedDisplayFailed(const std::string& adUnit, int errorCode) override;
  void OnRewardedDisplayed(const std::string& adUnit) override;
  void OnRewardedClicked(const std::string& adUnit) override;
  void OnRewardedHidden(const std::string& adUnit) override;
  void OnRewardedReceivedReward(const std::string& adUnit, const std::string& label,
                                int amount) override;

  engine::AdNetwork* network_ = nullptr;
  engine::KeyValueStore* store_ = nullptr;
  State state_ = State::Idle;
  bool bannerSubscribed_ = false;
  bool interstitialSubscribed_ = false;
  bool rewardedSubscribed_ = false;
  bool bannerShown_ = false;
  bool interstitialOnScreen_ = false;
  bool rewardedOnScreen_ = false;
  // A reward may still come for the video on screen: set when it is shown, cleared by its first
  // reward, a display failure or its close.
  bool rewardOutstanding_ = false;
  bool listening_ = false;  // the network has this as its listener
  engine::TweenHandle interstitialRetry_{};
  engine::TweenHandle rewardedRetry_{};
  ScopedListener tutorialCompleted_{};
};

}  // namespace game
