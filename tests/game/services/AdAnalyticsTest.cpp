// What the ad provider reports to analytics for each advert callback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/RecordingAdNetwork.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/economy/BoostManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/field/FieldData.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MaxAdProvider.h"

using namespace game;

namespace {

using Kind = engine::RecordingAdNetwork::Kind;
using P = AdProvider::Placements;

// The provider serving (consent given, both kinds ready) on a scene with analytics on.
class AdAnalyticsFixture {
 public:
  // The order matters. The network and ad unit ids are in place before the scene loads, the stored
  // flags before ads->Init(), and the SDK callback is queued only after that. Queued callbacks are
  // delivered by the next Step, hence a step after each stage.
  AdAnalyticsFixture() {
    auto network = std::make_unique<engine::RecordingAdNetwork>();
    // Kept before the move, because the app owns the network afterwards and this raw pointer is
    // the tests' way to queue callbacks.
    net = network.get();
    app.SetAdNetwork(std::move(network));
    config.adsEnabled = true;
    config.interstitialAdUnitId_And = "inter";
    config.bannerAdUnitId_And = "banner";
    config.rewardedAdUnitId_And = "reward";
    app.projectContainer().BindInstance<GameConfig>(config);
    app.projectContainer().BindInstance<engine::Screen>(screen);
    app.scenes().Register(1, "ads", [this](engine::Scene& s) { Build(s); });
    // Runs Build synchronously, so ads is set when this call returns.
    app.scenes().LoadSceneNow(1);
    engine::Scene* scene = app.scenes().active();
    analytics = &scene->container().Get<AnalyticsManager>();
    analytics->Init();
    app.store().SetInt("GDRP", 1);
    app.store().SetInt("tutorial_complete", 1);
    app.Step(kFrame);
    ads->Init();
    app.Step(kFrame);
    net->Queue(Kind::SdkInitialized);
    app.Step(kFrame);
    scene->container().Get<ExperienceManager>().SetExperience(3, 0.0f);
    ads->lastTimeShowInterstitial = 0.0;
    net->interstitialReady = true;
    net->rewardedReady = true;
    // Everything recorded during the setup counts as seen, so a test's first Fresh() returns only
    // what the test itself caused.
    seen = app.analytics().recordedCount();
  }

  // The events since the last call, as "provider initial:name placement result ad_type".
  std::vector<std::string> Fresh() {
    const std::vector<engine::AnalyticsEvent> all = app.analytics().Recent();
    // recordedCount is a running total, so the difference is the number of new events, and these
    // are the last n entries of Recent(). With a total of 12 and 8 seen, the last 4 are returned.
    // This needs Recent() to still hold all n.
    const uint64_t n = app.analytics().recordedCount() - seen;
    seen = app.analytics().recordedCount();
    std::vector<std::string> out;
    for (auto it = all.end() - static_cast<std::ptrdiff_t>(n); it != all.end(); ++it) {
      // The first letter of the provider is enough to tell the two apart: F or Y.
      std::string line = it->provider.substr(0, 1) + ":" + it->name;
      for (const auto& [key, value] : it->params) {
        // Only these three values are added, in the order they were sent; others such as the
        // balances are skipped. std::get throws if one of them is not text, which fails the test.
        if (key == "placement" || key == "result" || key == "ad_type") {
          line += " " + std::get<std::string>(value);
        }
      }
      out.push_back(line);
    }
    return out;
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  engine::App app;
  GameConfig config;
  engine::Screen screen{1080, 1920, 480.0f};
  // Not owned: the app holds the network and the scene holds the provider component.
  engine::RecordingAdNetwork* net = nullptr;
  MaxAdProvider* ads = nullptr;
  AnalyticsManager* analytics = nullptr;
  uint64_t seen = 0;

 private:
  // Composes only the services this test needs. The parent container supplies the GameConfig and
  // Screen bound by the constructor, and the factories fetch their other dependencies from the
  // container they are given. Collaborators that play no part in advert reports are passed as
  // null.
  void Build(engine::Scene& s) {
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
      return std::make_unique<AnalyticsManager>(c.Get<EventManager>(), nullptr, c.Get<GameConfig>(),
                                                nullptr, nullptr, nullptr, nullptr,
                                                c.scene()->app().analytics());
    });
    // Added last, so that the scene's bindings are already in place when the component is created.
    ads = &s.CreateObject("MaxAdProvider").AddComponent<MaxAdProvider>();
  }
};

}  // namespace

TEST(AdAnalyticsTest, AnInterstitialReportsItsViewAndItsCounterAtItsPlacement) {
  AdAnalyticsFixture f;
  f.ads->ShowInterstitial(P::LEVEL_UP, true);
  f.net->Queue(Kind::InterstitialDisplayed, "inter");
  f.net->Queue(Kind::InterstitialClicked, "inter");
  // Both callbacks are handled within this one step, in the order they were queued.
  f.app.Step(AdAnalyticsFixture::kFrame);
  // For an interstitial the display already counts as watched. It gives three reports, the plain
  // bus event, the watched view and the placement counter, before the click adds its own. Each
  // goes to F first and then to Y. The fb_mobile_ prefix appears only on F's events with
  // parameters, so FS has the same name on both sides.
  EXPECT_EQ(f.Fresh(),
            (std::vector<std::string>{"F:FS", "Y:FS",  // the bus event INTERSTITIAL_SHOWN
                                      "F:fb_mobile_video_ads_watch LEVEL_UP watched interstitial",
                                      "Y:video_ads_watch LEVEL_UP watched interstitial",
                                      "F:fb_mobile_interstitial_ads_watch LEVEL_UP",
                                      "Y:interstitial_ads_watch LEVEL_UP",
                                      "F:fb_mobile_video_ads_watch LEVEL_UP clicked interstitial",
                                      "Y:video_ads_watch LEVEL_UP clicked interstitial"}));
}

TEST(AdAnalyticsTest, ARewardedVideoReportsItsDisplayClickAndReward) {
  AdAnalyticsFixture f;
  // The placement is given only here; the callbacks carry just the ad unit id, so the provider has
  // to remember it for the reports.
  f.ads->ShowRewardedVideo(P::MESSAGE_BOX_BUY_CELL);
  f.net->Queue(Kind::RewardedDisplayed, "reward");
  f.net->Queue(Kind::RewardedClicked, "reward");
  f.net->Queue(Kind::RewardedReceivedReward, "reward", 1);
  f.app.Step(AdAnalyticsFixture::kFrame);
  // Unlike an interstitial, a rewarded video counts as watched only when the reward arrives. The
  // display yields just the placement counter, and the watched line therefore comes after the
  // click. The bus event RV precedes it, because the reward is announced before it is reported.
  EXPECT_EQ(f.Fresh(), (std::vector<std::string>{
                           "F:fb_mobile_rewarded_ads_watch MESSAGE_BOX_BUY_CELL",
                           "Y:rewarded_ads_watch MESSAGE_BOX_BUY_CELL",
                           "F:fb_mobile_video_ads_watch MESSAGE_BOX_BUY_CELL clicked rewarded",
                           "Y:video_ads_watch MESSAGE_BOX_BUY_CELL clicked rewarded", "F:RV",
                           "Y:RV",  // the bus event REWARDED_VIDEO_SUCCESS
                           "F:fb_mobile_video_ads_watch MESSAGE_BOX_BUY_CELL watched rewarded",
                           "Y:video_ads_watch MESSAGE_BOX_BUY_CELL watched rewarded"}));
}

TEST(AdAnalyticsTest, BannerLoadsAndClicksGoOutAtInGame) {
  AdAnalyticsFixture f;
  // Discards whatever has been recorded so far, so that the list below starts with the banner's
  // own callbacks.
  f.Fresh();
  f.net->Queue(Kind::BannerLoaded, "banner");
  f.net->Queue(Kind::BannerClicked, "banner");
  f.app.Step(AdAnalyticsFixture::kFrame);
  // No placement was passed by the test, yet both parameter events carry IN_GAME. A load gives the
  // plain Banner event and the counter; a click gives only the clicked report.
  EXPECT_EQ(f.Fresh(),
            (std::vector<std::string>{
                "F:Banner", "Y:Banner", "F:fb_mobile_banner_ads_watch IN_GAME",
                "Y:banner_ads_watch IN_GAME", "F:fb_mobile_video_ads_watch IN_GAME clicked banner",
                "Y:video_ads_watch IN_GAME clicked banner"}));
}
