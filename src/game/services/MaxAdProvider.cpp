/*
 * Runs advertising as a state machine fed by the game's requests and the network's callbacks. Init
 * registers the listener and starts the network, OnSdkInitialized checks for consent, and
 * AcceptGDRP leads to StartServing, which creates the banner and asks for the first loads. A show
 * request raises an on-screen flag that the display and close callbacks check; a close or display
 * failure lowers it and loads the next advert. The targets held in the On... slots run from these
 * callbacks, or at once when no advert can be shown. Inject must run before Init, which reads the
 * settings and the network.
 */
#include "game/services/MaxAdProvider.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameConfig.h"
#include "game/core/MyDebug.h"
#include "game/economy/ExperienceManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void MaxAdProvider::Inject(engine::Container& c) {
  AdProvider::Inject(c);
  config = &c.Get<GameConfig>();
  eventManager = &c.Get<EventManager>();
  analyticsManager = c.Resolve<AnalyticsManager>();
  experienceManager = &c.Get<ExperienceManager>();
  // Without a scene both pointers stay null: Init then never leaves Idle, and consent and tutorial
  // read as not given and not complete.
  if (engine::Scene* scene = c.scene()) {
    network_ = &scene->app().adNetwork();
    store_ = &scene->app().store();
  }
}

void MaxAdProvider::Update() {
  // The countdown stops at the first value at or below zero, so it may end slightly negative;
  // readers test for > 0.0, not for equality.
  if (lastTimeShowInterstitial > 0.0) {
    lastTimeShowInterstitial -= app().time().deltaTime;
  }
}

void MaxAdProvider::OnDestroy() {
  // The network outlives the scene: it must not call into a provider that has gone.
  if (listening_ && network_ != nullptr) {
    network_->SetListener(nullptr);
    listening_ = false;
  }
  // The delayed calls capture this, so they must not fire once the component is gone.
  interstitialRetry_.Kill();
  rewardedRetry_.Kill();
  tutorialCompleted_.Reset();
}

bool MaxAdProvider::HasConsent() const {
  return store_ != nullptr && store_->GetInt(kConsentKey, 0) != 0;
}

bool MaxAdProvider::TutorialComplete() const {
  return store_ != nullptr && store_->GetInt(kTutorialCompleteKey, 0) != 0;
}

void MaxAdProvider::Raise(GameEvent gameEvent) {
  eventManager->TriggerEvent(gameEvent);
}

void MaxAdProvider::ReportAd(std::string_view placement, const char* result, const char* adType) {
  if (analyticsManager != nullptr) {
    analyticsManager->RegisterEventAd({{"placement", std::string(placement)},
                                       {"result", std::string(result)},
                                       {"ad_type", std::string(adType)}});
  }
}

bool MaxAdProvider::isRewardedVideoLoaded() const {
  // Serving is reached only after Init has found a network, so testing the state first also keeps
  // a null network_ from being used.
  return state_ == State::Serving && network_->IsRewardedAdReady(rewardedAdUnitId);
}

bool MaxAdProvider::isInterstitialLoaded() const {
  return state_ == State::Serving && network_->IsInterstitialReady(interstitialAdUnitId);
}

void MaxAdProvider::Init() {
  if (state_ != State::Idle) {
    MyDebug::Error("AdProvider: Init called again; advertising has already started");
    return;
  }
  MyDebug::Info("AdProvider: Init");
  ResetADTimer();
  interstitialAdUnitId = config->interstitialAdUnitId_And;
  bannerAdUnitId = config->bannerAdUnitId_And;
  rewardedAdUnitId = config->rewardedAdUnitId_And;
  MyDebug::Info("AdProvider: interstitial \"" + interstitialAdUnitId + "\", banner \"" +
                bannerAdUnitId + "\", rewarded \"" + rewardedAdUnitId + "\"");
  // The tutorial may end before serving starts. EnableBanner then does nothing, and the call in
  // StartServing shows the banner later; if serving comes first, this event shows it.
  tutorialCompleted_ = ScopedListener(*eventManager, GameEvent::TUTORIAL_COMPLETED, this,
                                      &MaxAdProvider::EnableBanner);
  if (network_ == nullptr) {
    return;
  }
  // State and listener are set before InitializeSdk, so a network that reports completion from
  // inside that call is heard. In any other state OnSdkInitialized would ignore the report and
  // nothing would start.
  state_ = State::WaitingForSdk;
  network_->SetListener(this);
  listening_ = true;
  network_->SetSdkKey(config->SdkKey);
  network_->InitializeSdk();
}

void MaxAdProvider::OnSdkInitialized() {
  if (state_ != State::WaitingForSdk) {
    return;  // the network reports each initialisation; only the first one starts anything
  }
  // The state must move before AcceptGDRP is called, since that starts serving only from
  // WaitingForConsent.
  state_ = State::WaitingForConsent;
  if (HasConsent()) {
    AcceptGDRP();
    return;
  }
  Raise(GameEvent::GDRP_DLG_NEED_SHOW);
}

void MaxAdProvider::AcceptGDRP() {
  MyDebug::Info("AcceptGDRP");
  if (store_ != nullptr) {
    store_->SetInt(kConsentKey, 1);
  }
  // Before the network is up no ad unit may be created: the stored consent starts serving when
  // it reports that it is initialised. Serving starts once however often consent is given.
  if (state_ == State::WaitingForConsent) {
    StartServing();
  }
}

void MaxAdProvider::StartServing() {
  // Set first because EnableBanner returns in any other state. The interstitial and rewarded flags
  // likewise go up before their loads, so a result reported during the load call is not dropped.
  state_ = State::Serving;
  network_->CreateBanner(bannerAdUnitId, engine::BannerPosition::TopCenter);
  bannerSubscribed_ = true;
  EnableBanner();
  interstitialSubscribed_ = true;
  LoadInterstitial();
  rewardedSubscribed_ = true;
  LoadRewardedAd();
}

void MaxAdProvider::EnableBanner() {
  // A banner exists only once serving; before that the header must not make room for one.
  if (state_ != State::Serving || !TutorialComplete()) {
    return;
  }
  network_->ShowBanner(bannerAdUnitId);
  bannerShown_ = true;
  Raise(GameEvent::BANNER_SHOWN);
}

void MaxAdProvider::DisableBanner() {
  if (state_ != State::Serving) {
    return;
  }
  network_->HideBanner(bannerAdUnitId);
  bannerShown_ = false;
  Raise(GameEvent::BANNER_HIDDEN);
}

void MaxAdProvider::LoadInterstitial() {
  // Cancelling the waiting retry keeps a load started elsewhere from being followed by a second
  // one, and lets a failure of this load schedule a retry of its own.
  interstitialRetry_.Kill();
  network_->LoadInterstitial(interstitialAdUnitId);
}

void MaxAdProvider::LoadRewardedAd() {
  rewardedRetry_.Kill();
  network_->LoadRewardedAd(rewardedAdUnitId);
}

// A refused request drops its dismissal target without running it, a request with no advert ready
// runs it at once so the caller can carry on, and a shown advert leaves it for
// OnInterstitialHidden. forceShow skips the timer but not the level: at level 1 even a forced
// request is refused, while at level 2 with 10 seconds left only a forced one passes.
void MaxAdProvider::ShowInterstitial(Placements placement, bool forceShow) {
  const int32_t level = experienceManager->Level();
  // A refused request shows nothing, so its target goes with it: left set, it would run when
  // some unrelated interstitial closes later (a chest delivered for free). The target of an
  // interstitial on screen stays: it is that advert's.
  if (level <= 1 || (lastTimeShowInterstitial > 0.0 && !forceShow)) {
    if (!interstitialOnScreen_) {
      OnInterstitialDismissed = nullptr;
    }
    return;
  }
  // The network's callbacks carry no placement, so the reports they cause read it from here.
  Placement = placement;
  if (isInterstitialLoaded() && !interstitialOnScreen_ && !rewardedOnScreen_) {
    // Raised before the call, because OnInterstitialDisplayed ignores an advert that is not marked
    // as on screen.
    interstitialOnScreen_ = true;
    network_->ShowInterstitial(interstitialAdUnitId);
    MyDebug::Info("ShowInterstitial: InterstitialReady");
    return;
  }
  InvokeOnce(OnInterstitialDismissed);
  MyDebug::Info("No ad is available.  Perform failover logic...");
}

void MaxAdProvider::ShowRewardedVideo(Placements placement) {
  Placement = placement;
  // Only one full-screen advert runs at a time, of either kind. A request that cannot be met runs
  // the failure target at once.
  if (isRewardedVideoLoaded() && !rewardedOnScreen_ && !interstitialOnScreen_) {
    rewardedOnScreen_ = true;
    // Both flags go up before the network is called, so that callbacks arriving during the call
    // are accepted.
    rewardOutstanding_ = true;
    network_->ShowRewardedAd(rewardedAdUnitId);
    return;
  }
  MyDebug::Error("No Rewarded loaded.");
  InvokeOnce(OnRewardedVideoFail);
}

void MaxAdProvider::OnBannerLoaded(const std::string&) {
  // The banner is created even while the tutorial is unfinished, so loads reported until then are
  // neither announced nor counted.
  if (!bannerSubscribed_ || !TutorialComplete()) {
    return;
  }
  Raise(GameEvent::BANNER_SHOWN);
  if (analyticsManager != nullptr) {
    analyticsManager->Ads_watch_Banner(PlacementName(Placements::IN_GAME));
  }
}

void MaxAdProvider::OnBannerClicked(const std::string&) {
  // Counted whether or not the tutorial is complete.
  if (bannerSubscribed_) {
    ReportAd(PlacementName(Placements::IN_GAME), "clicked", "banner");
  }
}

void MaxAdProvider::OnInterstitialLoaded(const std::string&) {
  if (interstitialSubscribed_) {
    MyDebug::Info("AdProvider: interstitial loaded");
  }
}

void MaxAdProvider::OnInterstitialLoadFailed(const std::string&, int) {
  if (!interstitialSubscribed_ || interstitialRetry_.IsActive()) {
    return;  // one retry at a time, however often the network reports the failure
  }
  MyDebug::Info("AdProvider: interstitial load failed; loading again in 3 seconds");
  // The handle is what the IsActive check above sees and what LoadInterstitial cancels.
  interstitialRetry_ = app()
                           .tweens()
                           .DelayedCall(kRetryDelay, [this] { LoadInterstitial(); })
                           .SetRealTime()
                           .SetLink(gameObject());
}

void MaxAdProvider::OnInterstitialDisplayFailed(const std::string& adUnit, int errorCode) {
  if (!interstitialSubscribed_ || !interstitialOnScreen_) {
    return;
  }
  MyDebug::Error("AdProvider: interstitial failed to display for " + adUnit + ", code " +
                 std::to_string(errorCode));
  interstitialOnScreen_ = false;
  // Nothing was watched: the target of this request is dropped, not kept for the next one.
  OnInterstitialDismissed = nullptr;
  OnInterstitialShown = nullptr;
  // The next load starts at once; only if that load fails too does the three-second wait apply.
  LoadInterstitial();
}

void MaxAdProvider::OnInterstitialDisplayed(const std::string&) {
  if (!interstitialSubscribed_ || !interstitialOnScreen_) {
    return;
  }
  InvokeOnce(OnInterstitialShown);
  Raise(GameEvent::INTERSTITIAL_SHOWN);
  ReportAd(PlacementName(Placement), "watched", "interstitial");
  if (analyticsManager != nullptr) {
    analyticsManager->Ads_watch_Interstitial(PlacementName(Placement));
  }
}

void MaxAdProvider::OnInterstitialClicked(const std::string&) {
  if (interstitialSubscribed_) {
    ReportAd(PlacementName(Placement), "clicked", "interstitial");
  }
}

void MaxAdProvider::OnInterstitialHidden(const std::string&) {
  if (!interstitialSubscribed_ || !interstitialOnScreen_) {
    MyDebug::Error("AdProvider: an interstitial closed that was not on screen; ignored");
    return;
  }
  // Lowered before the target runs, so a new request made by the target is not turned down because
  // of the advert that has just closed.
  interstitialOnScreen_ = false;
  InvokeOnce(OnInterstitialDismissed);
  ResetADTimer();
  LoadInterstitial();
}

void MaxAdProvider::OnRewardedLoaded(const std::string&) {
  if (!rewardedSubscribed_) {
    return;
  }
  // Stays set: a copy runs, so a target that replaces the slot does not destroy itself mid-call.
  if (std::function<void()> loaded = OnRewardedVideoLoaded) {
    loaded();
  }
  Raise(GameEvent::REWARDED_VIDEO_LOADED);
}

void MaxAdProvider::OnRewardedLoadFailed(const std::string& adUnit, int errorCode) {
  // As with interstitials, failures reported while a retry is waiting do not add another.
  if (!rewardedSubscribed_ || rewardedRetry_.IsActive()) {
    return;
  }
  MyDebug::Error("AdProvider: rewarded load failed for " + adUnit + ", code " +
                 std::to_string(errorCode));
  rewardedRetry_ = app()
                       .tweens()
                       .DelayedCall(kRetryDelay, [this] { LoadRewardedAd(); })
                       .SetRealTime()
                       .SetLink(gameObject());
}

void MaxAdProvider::OnRewardedDisplayFailed(const std::string& adUnit, int errorCode) {
  if (!rewardedSubscribed_ || !rewardedOnScreen_) {
    return;
  }
  MyDebug::Error("AdProvider: rewarded failed to display for " + adUnit + ", code " +
                 std::to_string(errorCode));
  // Both flags fall before the failure target runs: a late reward for this video is ignored, and
  // the target may ask for another advert.
  rewardedOnScreen_ = false;
  rewardOutstanding_ = false;
  InvokeOnce(OnRewardedVideoFail);
  LoadRewardedAd();
}

void MaxAdProvider::OnRewardedDisplayed(const std::string&) {
  // Being displayed only counts as a view for analytics; the success target waits for
  // OnRewardedReceivedReward.
  if (rewardedSubscribed_ && rewardedOnScreen_ && analyticsManager != nullptr) {
    analyticsManager->Ads_watch_Rewarded(PlacementName(Placement));
  }
}

void MaxAdProvider::OnRewardedClicked(const std::string&) {
  if (rewardedSubscribed_) {
    ReportAd(PlacementName(Placement), "clicked", "rewarded");
  }
}

void MaxAdProvider::OnRewardedHidden(const std::string&) {
  if (!rewardedSubscribed_ || !rewardedOnScreen_) {
    MyDebug::Error("AdProvider: a rewarded video closed that was not on screen; ignored");
    return;
  }
  rewardedOnScreen_ = false;
  // A reward that comes after the close is not honoured: closing early must never pay out.
  rewardOutstanding_ = false;
  LoadRewardedAd();
  // A closed video resets the same timer as a closed interstitial, so it also affects when the
  // next unforced interstitial may appear.
  ResetADTimer();
  InvokeOnce(OnRewardedVideoFail);
}

void MaxAdProvider::OnRewardedReceivedReward(const std::string&, const std::string&, int) {
  // The test is for a reward still owed, not for a video on screen, because the video usually
  // stays open after paying. If the network reports two rewards for one video, the first runs the
  // target and the second is logged and dropped. The label and amount are not used.
  if (!rewardedSubscribed_ || !rewardOutstanding_) {
    MyDebug::Error("AdProvider: a reward came with no video owing one; ignored");
    return;
  }
  // Cleared before the target runs, so a repeated report arriving meanwhile cannot pay again.
  // rewardedOnScreen_ stays set until the close, so no other advert can start over this one.
  rewardOutstanding_ = false;
  MyDebug::Info("Ad shown");
  InvokeOnce(OnRewardedVideoSuccess);
  Raise(GameEvent::REWARDED_VIDEO_SUCCESS);
  ReportAd(PlacementName(Placement), "watched", "rewarded");
  LoadRewardedAd();
}

}  // namespace game
