/*
 * Tests the advert provider against a network that records calls and lets the test queue its
 * answers. Control runs in a loop: a request goes from the provider to the network, the test
 * queues a report, and a frame step delivers it, after which targets run and bus events fire.
 * Serving needs both the network's initialisation and stored consent, in either order. Beyond that
 * the tests guard the shared pause between interstitials, the one-time use of targets, the single
 * reward for each video and the timing of reloads.
 */
#include "game/services/MaxAdProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "../economy/EventLog.h"
#include "engine/ads/RecordingAdNetwork.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/economy/BoostManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/field/FieldData.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/CEnumUtils.h"

using namespace game;

namespace {

using Kind = engine::RecordingAdNetwork::Kind;
using P = AdProvider::Placements;
using State = MaxAdProvider::State;

constexpr float kFrame = 1.0f / 60.0f;
// The three names differ because the recorder notes calls as text such as "LoadInterstitial
// inter-unit", and the counts compare that whole text.
const std::string kInter = "inter-unit";
const std::string kBanner = "banner-unit";
const std::string kReward = "reward-unit";

// The provider on its own scene with the collaborators it is injected with, over a recording
// network. Nothing starts advertising until the test calls Init (as the game manager does).
class AdFixture {
 public:
  AdFixture() {
    auto network = std::make_unique<engine::RecordingAdNetwork>();
    // The raw pointer is taken before ownership moves to the app, and stays usable for as long as
    // the app keeps the network.
    net = network.get();
    app.SetAdNetwork(std::move(network));
    config.adsEnabled = true;
    config.interstitialAdUnitId_And = kInter;
    config.bannerAdUnitId_And = kBanner;
    config.rewardedAdUnitId_And = kReward;
    config.SdkKey = "sdk-key";
    // The project container is filled before the scene loads, since the scene's services look up
    // the settings and the screen through it.
    app.projectContainer().BindInstance<GameConfig>(config);
    app.projectContainer().BindInstance<engine::Screen>(screen);
    // The builder keeps a pointer to this fixture, so the fixture must stay at its address.
    app.scenes().Register(1, "ads", [this](engine::Scene& s) { Build(s); });
    app.scenes().LoadSceneNow(1);
    // Loading has run Build by now, which makes the active scene and the ads pointer available.
    scene = app.scenes().active();
    bus = &scene->container().Get<EventManager>();
    experience = &scene->container().Get<ExperienceManager>();
    // Needs the scene's bus, so it can come only after loading; events raised during loading are
    // not in it.
    events = std::make_unique<economy_test::EventLog>(
        *bus, std::initializer_list<GameEvent>{
                  GameEvent::GDRP_DLG_NEED_SHOW, GameEvent::BANNER_SHOWN, GameEvent::BANNER_HIDDEN,
                  GameEvent::INTERSTITIAL_SHOWN, GameEvent::REWARDED_VIDEO_LOADED,
                  GameEvent::REWARDED_VIDEO_SUCCESS});
    // Lets the new components start before a test calls Init.
    Frame();
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      app.Step(kFrame);
    }
  }
  // The half rounds to the nearest frame, so 1.1 seconds become 66 frames even if the product
  // falls just short. Times are thus whole frames of 1/60 second.
  void Seconds(double seconds) { Frame(static_cast<int>(seconds * 60.0 + 0.5)); }

  // Starts advertising and lets the network report that it is up.
  void Start() {
    ads->Init();
    Frame();
    // Queued after Init, as the report answers that call; the next frame hands it to the provider.
    net->Queue(Kind::SdkInitialized);
    Frame();
  }
  // Serving with consent given earlier, both kinds ready, the launch pause over, at level.
  void Serve(int level = 2) {
    // Consent has to be stored before the network reports in, or the provider would stop at
    // waiting for consent and the check below would fail.
    app.store().SetInt("GDRP", 1);
    Start();
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_EQ(ads->state(), State::Serving);
    // Level 2 is the default because at level 1 interstitials are refused whatever else holds.
    experience->SetExperience(level, 0.0f);
    // Init set this to 30 seconds; zero lets a test ask for an interstitial straight away.
    ads->lastTimeShowInterstitial = 0.0;
    net->interstitialReady = true;
    net->rewardedReady = true;
  }

  engine::App app;
  GameConfig config;
  engine::Screen screen{1080, 1920, 480.0f};
  engine::RecordingAdNetwork* net = nullptr;
  engine::Scene* scene = nullptr;
  EventManager* bus = nullptr;
  ExperienceManager* experience = nullptr;
  MaxAdProvider* ads = nullptr;
  // Declared last and so destroyed first, while the app that owns the bus is still there.
  std::unique_ptr<economy_test::EventLog> events;

 private:
  void Build(engine::Scene& s) {
    // The parent link comes first: what this container lacks, such as GameConfig, is looked up in
    // the project's.
    s.container().SetParent(&app.projectContainer());
    s.container().BindMade<EventManager>(true);
    s.container().BindMade<BoostManager>([](engine::Container& c) {
      return std::make_unique<BoostManager>(c.Get<EventManager>(), c.scene()->app().tweens());
    });
    s.container().BindMade<FieldData>([](engine::Container& c) {
      engine::App& a = c.scene()->app();
      return std::make_unique<FieldData>(c.Get<EventManager>(), c.Get<GameConfig>(), nullptr,
                                         a.random(), a.tweens());
    });
    s.container().BindMade<ExperienceManager>([](engine::Container& c) {
      return std::make_unique<ExperienceManager>(c.Get<EventManager>(), c.Get<FieldData>(),
                                                 c.Get<BoostManager>());
    });
    s.container().BindMade<AnalyticsManager>([](engine::Container& c) {
      auto analytics = std::make_unique<AnalyticsManager>(
          c.Get<EventManager>(), nullptr, c.Get<GameConfig>(), nullptr, nullptr, nullptr, nullptr,
          c.scene()->app().analytics());
      // Initialised before it is handed out, so whoever asks for it gets it ready to use.
      analytics->Init();
      return analytics;
    });
    // Added after the bindings, so that everything the provider is injected with can be resolved.
    ads = &s.CreateObject("MaxAdProvider").AddComponent<MaxAdProvider>();
  }
};

// The advert events one analytics provider was sent since the fixture started, as
// "name placement/result/ad_type" (the parts an event carries), without the provider's own name
// prefix; the events the analytics manager derives from the bus are left out.
std::vector<std::string> AdEvents(AdFixture& f) {
  std::vector<std::string> out;
  const std::vector<engine::AnalyticsEvent> all = f.app.analytics().Recent();
  // The same moment may be recorded once for each analytics provider; keeping to the provider of
  // the first event stops it from being counted several times.
  const std::string first = all.empty() ? std::string() : all.front().provider;
  for (const engine::AnalyticsEvent& e : all) {
    if (e.provider != first || e.name.find("ads_watch") == std::string::npos) {
      continue;
    }
    constexpr std::string_view kPrefix = "fb_mobile_";
    std::string line = e.name.rfind(kPrefix, 0) == 0 ? e.name.substr(kPrefix.size()) : e.name;
    // Walking the keys outside and the parameters inside fixes the order of the parts, whatever
    // order the event holds them in.
    for (const char* key : {"placement", "result", "ad_type"}) {
      for (const auto& [k, v] : e.params) {
        if (k == key) {
          // Placement, the key beginning with p, follows a space and the others a slash, giving
          // for example "video_ads_watch LEVEL_UP/clicked/rewarded". An event with a placement
          // alone ends after it. The value must be text, or std::get throws.
          line += (key[0] == 'p' ? " " : "/") + std::get<std::string>(v);
        }
      }
    }
    out.push_back(line);
  }
  return out;
}

TEST(MaxAdProviderTest, EveryAdvertMomentIsReportedWithItsPlacement) {
  AdFixture f;
  f.Serve(2);
  f.net->Queue(Kind::BannerLoaded, kBanner);  // before the tutorial's end: not counted
  f.net->Queue(Kind::BannerClicked, kBanner);
  f.Frame();
  // The stored key alone opens the banner count; no tutorial event is raised in this test.
  f.app.store().SetInt("tutorial_complete", 1);
  f.net->Queue(Kind::BannerLoaded, kBanner);
  f.Frame();
  f.ads->ShowInterstitial(P::COIN_SHOP_CLOSE, false);
  f.net->Queue(Kind::InterstitialDisplayed, kInter);
  f.net->Queue(Kind::InterstitialClicked, kInter);
  f.net->Queue(Kind::InterstitialHidden, kInter);
  f.Frame();
  f.ads->ShowRewardedVideo(P::LEVEL_UP);
  f.net->Queue(Kind::RewardedDisplayed, kReward);
  f.net->Queue(Kind::RewardedClicked, kReward);
  f.net->Queue(Kind::RewardedReceivedReward, kReward, 1);
  f.net->Queue(Kind::RewardedReceivedReward, kReward, 1);  // a second report is not counted
  f.net->Queue(Kind::RewardedHidden, kReward);
  f.Frame();
  // The order tells when things are counted. The banner click before the tutorial's end is listed,
  // though the load before it is not. An interstitial is watched before its click arrives, while a
  // rewarded video is watched only with the reward, after its click.
  EXPECT_EQ(AdEvents(f), (std::vector<std::string>{
                             "video_ads_watch IN_GAME/clicked/banner",
                             "banner_ads_watch IN_GAME",
                             "video_ads_watch COIN_SHOP_CLOSE/watched/interstitial",
                             "interstitial_ads_watch COIN_SHOP_CLOSE",
                             "video_ads_watch COIN_SHOP_CLOSE/clicked/interstitial",
                             "rewarded_ads_watch LEVEL_UP",
                             "video_ads_watch LEVEL_UP/clicked/rewarded",
                             "video_ads_watch LEVEL_UP/watched/rewarded",
                         }));
}

TEST(MaxAdProviderTest, PlacementsTravelByTheirMemberNames) {
  EXPECT_EQ(CEnumUtils::GetLength<P>(), 12);
  EXPECT_EQ(static_cast<int>(P::MESSAGE_BOX_NEW_ELEMENT), 11);
  // Looks the entry up by position, so inserting or moving a member ahead of IN_GAME breaks this
  // check.
  EXPECT_EQ(EnumTraits<P>::entries[8].name, "IN_GAME");
  EXPECT_EQ(CEnumUtils::Parse<P>("CRYSTAL_SHOP_BONUS_CHEST"), P::CRYSTAL_SHOP_BONUS_CHEST);
  EXPECT_EQ(AdProvider::PlacementName(P::COIN_SHOP_CLOSE), "COIN_SHOP_CLOSE");
}

TEST(MaxAdProviderTest, BannerHeightAndDeviceClassFollowTheScreen) {
  struct Case {
    int width;
    int height;
    float dpi;
    bool tablet;
    float bannerHeight;
  };
  // The diagonal in inches decides the class and dpi / 160 scales the height, 53 for a phone and
  // 93 for a tablet. For 250 x 600 at 100 dpi the diagonal is 650 pixels, or 6.5 inches, which is
  // not above the limit; the height is 53 * 0.625 = 33.125.
  const Case cases[] = {
      {1080, 1920, 480.0f, false, 159.0f},  // a 4.59-inch phone: 53 dp at 3x
      {1080, 1920, 0.0f, true, 93.0f},      // unknown dpi: infinite diagonal, 160 dpi height
      {250, 600, 100.0f, false, 33.125f},   // exactly 6.5 inches is still a phone
      {1536, 2048, 160.0f, true, 93.0f},    // a 16-inch tablet at the baseline
      {1600, 2560, 320.0f, true, 186.0f},   // a 9.4-inch tablet at 2x
  };
  for (const Case& c : cases) {
    // A new fixture for each case, so no size or dpi carries over.
    AdFixture f;
    f.screen.SetSize(c.width, c.height);
    f.screen.SetDpi(c.dpi);
    EXPECT_EQ(f.ads->IsTablet(), c.tablet) << c.width << "x" << c.height << "@" << c.dpi;
    EXPECT_FLOAT_EQ(f.ads->BannerHeight(), c.bannerHeight)
        << c.width << "x" << c.height << "@" << c.dpi;
  }
}

TEST(MaxAdProviderTest, StartsTheNetworkAndHearsItOnlyInALaterFrame) {
  AdFixture f;
  f.app.store().SetInt("GDRP", 1);
  f.ads->Init();
  // The launch pause begins with Init itself, not with the network's answer.
  EXPECT_DOUBLE_EQ(f.ads->lastTimeShowInterstitial, 30.0);
  EXPECT_EQ(f.net->sdkKey, "sdk-key");
  EXPECT_EQ(f.net->Count("InitializeSdk"), 1);
  EXPECT_EQ(f.ads->state(), State::WaitingForSdk);
  f.net->Queue(Kind::SdkInitialized);
  EXPECT_EQ(f.ads->state(), State::WaitingForSdk) << "nothing is delivered inside the call";
  f.Frame();
  EXPECT_EQ(f.ads->state(), State::Serving);
  EXPECT_EQ(f.net->Count("CreateBanner " + kBanner), 1);
  EXPECT_EQ(f.net->Count("LoadInterstitial " + kInter), 1);
  EXPECT_EQ(f.net->Count("LoadRewardedAd " + kReward), 1);
  EXPECT_EQ(f.events->Count(GameEvent::GDRP_DLG_NEED_SHOW), 0);
  // A second initialisation report or a second Init starts nothing more.
  f.net->Queue(Kind::SdkInitialized);
  f.Frame();
  f.ads->Init();
  // Still one after the second Init, although the provider is already serving by then.
  EXPECT_EQ(f.net->Count("InitializeSdk"), 1);
  EXPECT_EQ(f.net->Count("CreateBanner " + kBanner), 1);
}

TEST(MaxAdProviderTest, WithoutConsentNothingLoadsAndEveryRequestTakesTheNotReadyPath) {
  for (const char* stored : {"", "1"}) {  // nothing stored, or a text where a number belongs
    AdFixture f;
    // The empty entry means that no key is written at all, which is not the same as storing an
    // empty text.
    if (*stored != '\0') {
      f.app.store().SetString("GDRP", stored);
    }
    // The network comes up but consent is lacking, so the provider asks for the dialog once and
    // goes no further.
    f.Start();
    EXPECT_EQ(f.ads->state(), State::WaitingForConsent) << stored;
    EXPECT_EQ(f.events->Count(GameEvent::GDRP_DLG_NEED_SHOW), 1);
    EXPECT_EQ(f.net->Count("CreateBanner " + kBanner), 0);
    EXPECT_EQ(f.net->Count("LoadInterstitial " + kInter), 0);
    // Even a network that claims to have adverts is not asked.
    f.net->interstitialReady = f.net->rewardedReady = true;
    // The provider's own state is looked at as well as the network's flags, which both say ready
    // here.
    EXPECT_FALSE(f.ads->isInterstitialLoaded());
    EXPECT_FALSE(f.ads->isRewardedVideoLoaded());

    int success = 0, fail = 0, dismissed = 0;
    f.ads->OnRewardedVideoSuccess = [&] { ++success; };
    f.ads->OnRewardedVideoFail = [&] { ++fail; };
    f.ads->ShowRewardedVideo(P::LEVEL_UP);
    // The fail target has run inside the call, with no frame in between.
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(success, 0);
    EXPECT_TRUE(f.ads->OnRewardedVideoSuccess) << "the success target stays set";
    // At level 3 and with force set, neither the level nor the pause can refuse, which leaves
    // readiness as the reason.
    f.experience->SetExperience(3, 0.0f);
    f.ads->OnInterstitialDismissed = [&] { ++dismissed; };
    f.ads->ShowInterstitial(P::CRYSTAL_SHOP_BONUS_CHEST, true);
    // Callers continue from the dismissed target, so it must run even when no advert could be
    // shown.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(f.net->Count("ShowInterstitial " + kInter), 0);
    EXPECT_EQ(f.net->Count("ShowRewardedAd " + kReward), 0);

    // The network is already up, so giving consent starts serving within the call; no frame is
    // stepped before the checks.
    f.ads->AcceptGDRP();
    EXPECT_EQ(f.app.store().GetInt("GDRP", 0), 1);
    EXPECT_EQ(f.ads->state(), State::Serving);
    EXPECT_EQ(f.net->Count("CreateBanner " + kBanner), 1);
    EXPECT_EQ(f.net->Count("LoadInterstitial " + kInter), 1);
    EXPECT_EQ(f.net->Count("LoadRewardedAd " + kReward), 1);
    f.ads->AcceptGDRP();
    EXPECT_EQ(f.net->Count("CreateBanner " + kBanner), 1) << "serving starts once";
  }
}

TEST(MaxAdProviderTest, ConsentGivenBeforeTheNetworkIsUpServesOnceItIs) {
  AdFixture f;
  f.ads->Init();
  f.ads->AcceptGDRP();
  // Consent alone loads nothing, as the network has not reported in yet.
  EXPECT_EQ(f.net->Count("CreateBanner " + kBanner), 0);
  f.net->Queue(Kind::SdkInitialized);
  f.Frame();
  EXPECT_EQ(f.ads->state(), State::Serving);
  // The consent given earlier is found when the network comes up, so the dialog is not asked for.
  EXPECT_EQ(f.events->Count(GameEvent::GDRP_DLG_NEED_SHOW), 0);
  EXPECT_EQ(f.net->Count("CreateBanner " + kBanner), 1);
}

TEST(MaxAdProviderTest, BannerShowsOnlyOnceTheTutorialIsComplete) {
  AdFixture f;
  f.Serve();
  EXPECT_FALSE(f.net->bannerShown);
  EXPECT_FALSE(f.ads->bannerShown());
  f.net->Queue(Kind::BannerLoaded, kBanner);
  f.Frame();
  EXPECT_EQ(f.events->Count(GameEvent::BANNER_SHOWN), 0) << "a load before the tutorial's end";
  // Raised while the key is still missing, so the provider looks in the store and stays hidden.
  f.bus->TriggerEvent(GameEvent::TUTORIAL_COMPLETED);
  EXPECT_FALSE(f.net->bannerShown) << "the key is what counts, not the event alone";

  f.app.store().SetInt("tutorial_complete", 1);
  f.bus->TriggerEvent(GameEvent::TUTORIAL_COMPLETED);
  // The event acts at once, without a frame, now that the key is stored.
  EXPECT_TRUE(f.net->bannerShown);
  EXPECT_TRUE(f.ads->bannerShown());
  EXPECT_EQ(f.events->Count(GameEvent::BANNER_SHOWN), 1);
  f.net->Queue(Kind::BannerLoaded, kBanner);
  f.Frame();
  EXPECT_EQ(f.events->Count(GameEvent::BANNER_SHOWN), 2) << "each later load re-fits the header";

  f.ads->DisableBanner();
  EXPECT_FALSE(f.net->bannerShown);
  EXPECT_EQ(f.events->Count(GameEvent::BANNER_HIDDEN), 1);
}

TEST(MaxAdProviderTest, APlayerWhoFinishedTheTutorialEarlierSeesTheBannerAtConsent) {
  AdFixture f;
  f.app.store().SetInt("tutorial_complete", 1);
  // No tutorial event and no banner load follow, so showing has to be part of starting to serve.
  f.Serve();
  EXPECT_TRUE(f.net->bannerShown);
  EXPECT_EQ(f.events->Count(GameEvent::BANNER_SHOWN), 1);
}

TEST(MaxAdProviderTest, BeforeServingTheBannerNeverClaimsRoom) {
  AdFixture f;
  f.app.store().SetInt("tutorial_complete", 1);
  f.Start();  // waiting for consent
  // Key and event are both there, but with consent missing no banner exists yet, and BANNER_SHOWN
  // would make the header leave room for nothing.
  f.bus->TriggerEvent(GameEvent::TUTORIAL_COMPLETED);
  EXPECT_EQ(f.events->Count(GameEvent::BANNER_SHOWN), 0);
  EXPECT_EQ(f.net->Count("ShowBanner " + kBanner), 0);
}

TEST(MaxAdProviderTest, InterstitialRequestsFollowTheLevelThePauseAndReadiness) {
  enum Outcome { Nothing, Shown, DismissedAtOnce };
  struct Case {
    int level;
    double pause;
    bool force;
    bool ready;
    Outcome outcome;
  };
  // The checks run in the order level, pause, readiness. Level 2 with 12 seconds left and nothing
  // ready gives Nothing, not DismissedAtOnce, so the pause is judged before readiness. Force skips
  // the pause but not the level.
  const Case cases[] = {
      {1, 0.0, false, true, Nothing},  // level 1: never, forced or not
      {1, 0.0, true, true, Nothing},
      {1, 0.0, true, false, Nothing},
      {2, 12.0, false, true, Nothing},  // the pause refuses unforced requests
      {2, 12.0, false, false, Nothing},
      {2, 12.0, true, true, Shown},  // the forced bonus chest passes the pause
      {2, 0.0, false, true, Shown},
      {5, -0.01, false, true, Shown},  // the pause may end slightly below 0
      {2, 0.0, false, false, DismissedAtOnce},
      {2, 12.0, true, false, DismissedAtOnce},
  };
  for (const Case& c : cases) {
    AdFixture f;
    f.Serve(c.level);
    // Set after Serve, which clears the pause and marks both adverts ready.
    f.ads->lastTimeShowInterstitial = c.pause;
    f.net->interstitialReady = c.ready;
    int dismissed = 0, shown = 0;
    f.ads->OnInterstitialDismissed = [&] { ++dismissed; };
    f.ads->OnInterstitialShown = [&] { ++shown; };
    // A different placement beforehand shows whether the request got far enough to record its own.
    f.ads->Placement = P::IN_GAME;
    f.ads->ShowInterstitial(P::CRYSTAL_SHOP_BONUS_CHEST, c.force);
    const std::string what = "level " + std::to_string(c.level) + " pause " +
                             std::to_string(c.pause) + (c.force ? " forced" : "") +
                             (c.ready ? " ready" : "");
    // Checked without stepping a frame: the outcome is settled inside the call.
    EXPECT_EQ(f.net->Count("ShowInterstitial " + kInter), c.outcome == Shown ? 1 : 0) << what;
    EXPECT_EQ(dismissed, c.outcome == DismissedAtOnce ? 1 : 0) << what;
    EXPECT_EQ(static_cast<bool>(f.ads->OnInterstitialDismissed), c.outcome == Shown)
        << what << ": only the advert on screen keeps the target; a refused one drops it";
    EXPECT_EQ(shown, 0) << what;
    EXPECT_TRUE(f.ads->OnInterstitialShown) << what << ": the shown target is not touched";
    // A request refused by level or pause leaves the placement as it was; one that is merely not
    // ready has already changed it.
    EXPECT_EQ(f.ads->Placement, c.outcome == Nothing ? P::IN_GAME : P::CRYSTAL_SHOP_BONUS_CHEST)
        << what;
  }
}

TEST(MaxAdProviderTest, ThePauseRunsThirtySecondsAfterLaunchAndAfterEveryClose) {
  AdFixture f;
  f.app.store().SetInt("GDRP", 1);
  f.Start();
  f.experience->SetExperience(2, 0.0f);
  f.net->interstitialReady = true;
  // The pause counts down by frame time from Init, so about one second is left here.
  f.Seconds(29.0);
  f.ads->ShowInterstitial(P::COIN_SHOP_CLOSE, false);
  EXPECT_EQ(f.net->Count("ShowInterstitial " + kInter), 0) << "still within the launch pause";
  // Brings the total past 30 seconds, with a little room for frame rounding.
  f.Seconds(1.1);
  f.ads->ShowInterstitial(P::COIN_SHOP_CLOSE, false);
  EXPECT_EQ(f.net->Count("ShowInterstitial " + kInter), 1);
  f.net->Queue(Kind::InterstitialDisplayed, kInter);
  f.net->Queue(Kind::InterstitialHidden, kInter);
  f.Frame();
  // The close sets 30 again; the tolerance covers a few frames of countdown, each about 0.017.
  EXPECT_NEAR(f.ads->lastTimeShowInterstitial, 30.0, 0.05);
  EXPECT_EQ(f.events->Count(GameEvent::INTERSTITIAL_SHOWN), 1);
  // One load came with serving and one with the close.
  EXPECT_EQ(f.net->Count("LoadInterstitial " + kInter), 2) << "the next one loads at once";

  // After a rewarded video closes.
  f.ads->lastTimeShowInterstitial = 0.0;
  f.net->rewardedReady = true;
  f.ads->ShowRewardedVideo(P::OFFLINE_EARNINGS);
  f.net->Queue(Kind::RewardedHidden, kReward);
  // Closing alone restarts the pause; no reward was reported for this video.
  f.Frame();
  EXPECT_NEAR(f.ads->lastTimeShowInterstitial, 30.0, 0.05);

  // After a coin-shop purchase, which restarts it directly.
  f.ads->lastTimeShowInterstitial = 0.0;
  f.ads->ResetADTimer();
  f.net->interstitialReady = true;
  f.ads->ShowInterstitial(P::COIN_SHOP_CLOSE, false);
  // Still one although an advert is ready, so the direct restart holds back unforced requests just
  // as a close does.
  EXPECT_EQ(f.net->Count("ShowInterstitial " + kInter), 1);
  // Comes to 1806 frames, six more than the 1800 that make up the pause.
  f.Seconds(30.1);
  EXPECT_LE(f.ads->lastTimeShowInterstitial, 0.0);
  f.ads->ShowInterstitial(P::COIN_SHOP_CLOSE, false);
  EXPECT_EQ(f.net->Count("ShowInterstitial " + kInter), 2);
}

TEST(MaxAdProviderTest, APendingBonusChestFromLevelOneIsGivenOnceForOnePurchase) {
  AdFixture f;
  f.Serve(1);
  int chests = 0;
  f.ads->OnInterstitialDismissed = [&] { ++chests; };
  // Force does not lift the level limit, so at level 1 this neither shows an advert nor runs the
  // target.
  f.ads->ShowInterstitial(P::CRYSTAL_SHOP_BONUS_CHEST, true);
  EXPECT_EQ(chests, 0);

  // Later, at level 2, another interstitial closes: the pending chest comes once, even when the
  // network reports the close twice and the chest's own follow-up asks for another advert.
  f.experience->SetExperience(2, 0.0f);
  f.ads->OnInterstitialDismissed = [&] {
    // The target asks for another advert while it is itself running. It has to be taken out of the
    // provider before it is called, or the inner request could run it again and count a second
    // chest.
    ++chests;
    f.ads->ShowInterstitial(P::CRYSTAL_SHOP_CLOSE, true);  // nothing ready: the not-ready path
  };
  f.ads->ShowInterstitial(P::COIN_SHOP_CLOSE, false);
  f.net->Queue(Kind::InterstitialHidden, kInter);
  f.net->Queue(Kind::InterstitialHidden, kInter);
  // Both closes are delivered; the second finds no target left to run.
  f.Frame(2);
  EXPECT_EQ(chests, 1);
  EXPECT_FALSE(f.ads->OnInterstitialDismissed);
}

TEST(MaxAdProviderTest, ATargetThatSetsItselfAgainWhileRunningKeepsTheNewSet) {
  AdFixture f;
  f.Serve(2);
  // With nothing ready, ShowInterstitial runs the target inside the call, so no network report is
  // needed.
  f.net->interstitialReady = false;
  int runs = 0;
  f.ads->OnInterstitialDismissed = [&] {
    ++runs;
    // Replaces the target from within the running one. Clearing the field after the call instead
    // of before it would wipe this replacement.
    f.ads->OnInterstitialDismissed = [&] { runs += 100; };
  };
  f.ads->ShowInterstitial(P::CRYSTAL_SHOP_BONUS_CHEST, true);
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(f.ads->OnInterstitialDismissed) << "the caller's new target is not wiped";
  f.ads->ShowInterstitial(P::CRYSTAL_SHOP_BONUS_CHEST, true);
  // The replacement adds 100 to the first run's 1, which shows that it ran once and the first did
  // not run again.
  EXPECT_EQ(runs, 101);
}

TEST(MaxAdProviderTest, ARewardComesOnlyFromTheRewardCallbackAndOncePerVideo) {
  AdFixture f;
  f.Serve();
  int success = 0, fail = 0;
  f.ads->OnRewardedVideoSuccess = [&] { ++success; };
  f.ads->OnRewardedVideoFail = [&] { ++fail; };
  ASSERT_TRUE(f.ads->isRewardedVideoLoaded());
  f.ads->ShowRewardedVideo(P::MESSAGE_BOX_BUY_CELL);
  EXPECT_EQ(f.ads->Placement, P::MESSAGE_BOX_BUY_CELL);
  EXPECT_EQ(f.net->Count("ShowRewardedAd " + kReward), 1);
  f.net->Queue(Kind::RewardedDisplayed, kReward);
  // Several frames pass with the video on screen, so a reward tied to showing or to time would
  // appear here.
  f.Frame(3);
  EXPECT_EQ(success, 0) << "showing is not earning";
  EXPECT_TRUE(f.ads->rewardedOnScreen());

  f.net->Queue(Kind::RewardedReceivedReward, kReward, 1);
  f.net->Queue(Kind::RewardedReceivedReward, kReward, 1);  // a network that reports it twice
  // The close follows the rewards in the queue, so the reward is handled while the video still
  // counts as running.
  f.net->Queue(Kind::RewardedHidden, kReward);
  f.net->Queue(Kind::RewardedHidden, kReward);
  f.Frame();
  // Two reward reports for one video pay once; the first uses up the claim.
  EXPECT_EQ(success, 1);
  EXPECT_EQ(f.events->Count(GameEvent::REWARDED_VIDEO_SUCCESS), 1);
  // Callers must therefore not take the fail target as proof that no reward came. Two closes still
  // run it once.
  EXPECT_EQ(fail, 1) << "the close runs the fail target as well";
  EXPECT_FALSE(f.ads->rewardedOnScreen());

  // A stray reward later, with the next caller's target set, grants nothing.
  f.ads->OnRewardedVideoSuccess = [&] { ++success; };
  // No video has been asked for since the close, so the report belongs to none and the newly set
  // target is not run.
  f.net->Queue(Kind::RewardedReceivedReward, kReward, 1);
  f.Frame();
  EXPECT_EQ(success, 1);
}

TEST(MaxAdProviderTest, AnAbandonedVideoGivesNothingAndLeavesTheSuccessTargetSet) {
  AdFixture f;
  f.Serve();
  int success = 0, fail = 0;
  f.ads->OnRewardedVideoSuccess = [&] { ++success; };
  f.ads->OnRewardedVideoFail = [&] { ++fail; };
  f.ads->ShowRewardedVideo(P::LEVEL_UP);
  f.net->Queue(Kind::RewardedDisplayed, kReward);
  // Closes with no reward report before it, as when the player leaves early.
  f.net->Queue(Kind::RewardedHidden, kReward);
  f.Frame();
  EXPECT_EQ(success, 0);
  EXPECT_EQ(fail, 1);
  EXPECT_EQ(f.events->Count(GameEvent::REWARDED_VIDEO_SUCCESS), 0);
  // The success target outlives the video, so a caller has to set its own before asking for the
  // next one.
  EXPECT_TRUE(f.ads->OnRewardedVideoSuccess);
  // The first load came with serving, the second with this close.
  EXPECT_EQ(f.net->Count("LoadRewardedAd " + kReward), 2);
  EXPECT_NEAR(f.ads->lastTimeShowInterstitial, 30.0, 0.05);

  // A reward the network reports after the close does not pay out the abandoned video.
  f.net->Queue(Kind::RewardedReceivedReward, kReward, 1);
  f.Frame();
  // The old target is still set, so what holds the payment back is that no video is running.
  EXPECT_EQ(success, 0);

  // The next caller overwrites the target before asking; only its reward is granted.
  int other = 0;
  f.net->rewardedReady = true;
  f.ads->OnRewardedVideoSuccess = [&] { ++other; };
  f.ads->ShowRewardedVideo(P::OFFLINE_EARNINGS);
  // No displayed report comes first: asking for the video is enough to open the claim to its
  // reward.
  f.net->Queue(Kind::RewardedReceivedReward, kReward, 1);
  f.Frame();
  EXPECT_EQ(success, 0);
  EXPECT_EQ(other, 1);
}

TEST(MaxAdProviderTest, FailedDisplaysReloadAtOnce) {
  AdFixture f;
  f.Serve();
  int fail = 0, dismissed = 0;
  f.ads->OnRewardedVideoFail = [&] { ++fail; };
  f.ads->OnInterstitialDismissed = [&] { ++dismissed; };
  f.ads->ShowRewardedVideo(P::CRYSTAL_SHOP_COMMODITY_ELEMENT);
  f.ads->ShowInterstitial(P::LEVEL_UP, false);  // a video is on screen: none is shown over it
  // The video holds the screen from the moment it is asked for, before any displayed report. The
  // interstitial is treated as not ready and its target runs at once.
  EXPECT_EQ(dismissed, 1);
  // This ends the video as a close would for its caller: the fail target runs and a new load
  // begins.
  f.net->Queue(Kind::RewardedDisplayFailed, kReward, -23);
  f.Frame();
  EXPECT_EQ(fail, 1);
  EXPECT_EQ(f.net->Count("LoadRewardedAd " + kReward), 2);
  // Waits in the queue until the next frame, by which time a success target is set and would run
  // if the report were accepted.
  f.net->Queue(Kind::RewardedReceivedReward, kReward, 1);
  int success = 0;
  f.ads->OnRewardedVideoSuccess = [&] { ++success; };
  f.Frame();
  EXPECT_EQ(success, 0) << "no reward for a video that never showed";

  f.net->interstitialReady = true;
  f.ads->OnInterstitialDismissed = [&] { ++dismissed; };
  f.ads->ShowInterstitial(P::LEVEL_UP, false);
  f.net->Queue(Kind::InterstitialDisplayFailed, kInter, -23);
  f.Frame();
  // The count of one is from the request refused earlier; the target set since then has not run.
  EXPECT_EQ(dismissed, 1) << "a failed interstitial display invokes nothing";
  EXPECT_FALSE(f.ads->OnInterstitialDismissed)
      << "the target of a failed display waits for the next interstitial to close";
  // One load from serving and one from the failed display, so the request refused while the video
  // was on screen caused none.
  EXPECT_EQ(f.net->Count("LoadInterstitial " + kInter), 2);
  EXPECT_FALSE(f.ads->interstitialOnScreen());
}

TEST(MaxAdProviderTest, AFailedLoadRetriesThreeSecondsLaterOneRetryAtATime) {
  AdFixture f;
  f.Serve();
  f.net->Queue(Kind::InterstitialLoadFailed, kInter, 204);
  f.net->Queue(Kind::InterstitialLoadFailed, kInter, 204);  // reported twice: still one retry
  f.net->Queue(Kind::RewardedLoadFailed, kReward, 204);
  f.Frame();
  // Makes 174 frames, short of the 180 that the three seconds take.
  f.Seconds(2.9);
  EXPECT_EQ(f.net->Count("LoadInterstitial " + kInter), 1);
  EXPECT_EQ(f.net->Count("LoadRewardedAd " + kReward), 1);
  // Twelve frames more pass the mark, and each kind is loaded once again on its own timer.
  f.Seconds(0.2);
  EXPECT_EQ(f.net->Count("LoadInterstitial " + kInter), 2);
  EXPECT_EQ(f.net->Count("LoadRewardedAd " + kReward), 2);
  // The second loads get no answer at all, and silence does not start a retry.
  f.Seconds(10.0);
  EXPECT_EQ(f.net->Count("LoadInterstitial " + kInter), 2) << "no retry without a failure";
}

TEST(MaxAdProviderTest, ANetworkThatFailsEveryLoadIsAskedEveryThreeSecondsAndNoMore) {
  AdFixture f;
  f.Serve();
  f.net->interstitialReady = f.net->rewardedReady = false;
  // A reading position in the growing call list: each recorded load is answered with one failure,
  // and the calls already answered are not looked at again.
  size_t seen = 0;
  // 1800 frames, which is 30 seconds.
  for (int frame = 0; frame < 60 * 30; ++frame) {
    for (; seen < f.net->calls.size(); ++seen) {
      if (f.net->calls[seen] == "LoadInterstitial " + kInter) {
        f.net->Queue(Kind::InterstitialLoadFailed, kInter, 204);
      }
      if (f.net->calls[seen] == "LoadRewardedAd " + kReward) {
        f.net->Queue(Kind::RewardedLoadFailed, kReward, 204);
      }
    }
    f.Frame();
  }
  // One load at consent, then one every 3 seconds (and a frame for the failure to arrive).
  EXPECT_GE(f.net->Count("LoadInterstitial " + kInter), 9);
  // One round takes about 181 frames, three seconds and the frame that delivers the failure. That
  // fits nine times into 1800, which with the first load makes ten; the limits allow one either
  // way.
  EXPECT_LE(f.net->Count("LoadInterstitial " + kInter), 11);
  EXPECT_GE(f.net->Count("LoadRewardedAd " + kReward), 9);
  EXPECT_LE(f.net->Count("LoadRewardedAd " + kReward), 11);
  int fail = 0;
  f.ads->OnRewardedVideoFail = [&] { ++fail; };
  f.ads->ShowRewardedVideo(P::LEVEL_UP);
  // A video that cannot be loaded still answers its caller at once.
  EXPECT_EQ(fail, 1);
}

TEST(MaxAdProviderTest, ANetworkThatFailsEveryDisplayGrantsNothingAndReloadsEachTime) {
  AdFixture f;
  f.Serve(2);
  int success = 0, fail = 0, chests = 0;
  for (int i = 0; i < 10; ++i) {
    // Set in each round, so both requests reach the network and fail at the display rather than at
    // the readiness check.
    f.net->rewardedReady = f.net->interstitialReady = true;  // each reload fills again
    f.ads->OnRewardedVideoSuccess = [&] { ++success; };
    f.ads->OnRewardedVideoFail = [&] { ++fail; };
    f.ads->ShowRewardedVideo(P::CRYSTAL_SHOP_COMMODITY_MULTIPLIER_BOOST);
    f.net->Queue(Kind::RewardedDisplayFailed, kReward, -1);
    // The video's failure must be delivered before the interstitial is asked for, because a video
    // on screen keeps it from being shown.
    f.Frame();
    f.ads->OnInterstitialDismissed = [&] { ++chests; };
    f.ads->ShowInterstitial(P::CRYSTAL_SHOP_BONUS_CHEST, true);
    f.net->Queue(Kind::InterstitialDisplayFailed, kInter, -1);
    f.Frame();
  }
  EXPECT_EQ(success, 0);
  // Each failed video answers its own caller once.
  EXPECT_EQ(fail, 10);
  EXPECT_EQ(chests, 0) << "a failed display invokes nothing; the chest waits for a close";
  // The first load and one reload for each of the ten failures; display failures reload without
  // the three-second wait.
  EXPECT_EQ(f.net->Count("LoadRewardedAd " + kReward), 11);
  EXPECT_EQ(f.net->Count("LoadInterstitial " + kInter), 11);
  // A failed display has to clear the on-screen mark, or the next round's requests would be turned
  // away.
  EXPECT_FALSE(f.ads->rewardedOnScreen());
  EXPECT_FALSE(f.ads->interstitialOnScreen());
}

TEST(MaxAdProviderTest, ANetworkThatNeverAnswersIsNotAskedAgain) {
  AdFixture f;
  f.app.store().SetInt("GDRP", 1);
  f.ads->Init();
  // Twice the length of the launch pause, and still nothing is repeated: there is no time limit on
  // the wait for the network.
  f.Seconds(60.0);
  EXPECT_EQ(f.ads->state(), State::WaitingForSdk);
  EXPECT_EQ(f.net->calls.size(), 2u);  // the key and the initialisation
  int fail = 0;
  f.ads->OnRewardedVideoFail = [&] { ++fail; };
  // Before the network is up, requests take the same not-ready path as without consent.
  f.ads->ShowRewardedVideo(P::LEVEL_UP);
  EXPECT_EQ(fail, 1);
}

TEST(MaxAdProviderTest, RewardedLoadsRunTheLoadedTargetWhichStaysSet) {
  AdFixture f;
  f.Serve();
  int loaded = 0;
  f.ads->OnRewardedVideoLoaded = [&] { ++loaded; };
  f.net->Queue(Kind::RewardedLoaded, kReward);
  // Both reports are delivered in one frame and each runs the target.
  f.net->Queue(Kind::RewardedLoaded, kReward);
  f.Frame();
  EXPECT_EQ(loaded, 2);
  // Unlike the dismissed target, this one is not used up by running, so whoever set it has to
  // clear it to stop hearing of loads.
  EXPECT_TRUE(f.ads->OnRewardedVideoLoaded);
  EXPECT_EQ(f.events->Count(GameEvent::REWARDED_VIDEO_LOADED), 2);
}

TEST(MaxAdProviderTest, AProviderThatGoesStopsHearingTheNetwork) {
  AdFixture f;
  f.Serve();
  EXPECT_NE(f.net->listener(), nullptr);
  // Starts the three-second retry, so the provider goes away with a timer still pending.
  f.net->Queue(Kind::InterstitialLoadFailed, kInter, 204);
  f.Frame();
  f.scene->Destroy(f.ads->gameObject());
  // The removal is checked after one more frame. From here on the test looks at the network and
  // not at f.ads, whose object has been destroyed.
  f.Frame();
  EXPECT_EQ(f.net->listener(), nullptr);
  // Longer than the retry delay, so a timer that outlived the provider would add a second load.
  f.Seconds(4.0);  // the retry died with it
  EXPECT_EQ(f.net->Count("LoadInterstitial " + kInter), 1);
}

}  // namespace
