#include "platform/ads/AdOverlay.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HeadlessSessionFixture.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/PointerRaycast.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDigest.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ExperienceManager.h"
#include "game/services/MaxAdProvider.h"
#include "platform/ads/LocalAdNetwork.h"

using namespace game;
using namespace app;

namespace {

using app_test::HeadlessSession;

// A returning player past the tutorial: consent stored, so adverts load and the banner shows.
const char* const kReturning =
    R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,", "elements": "0,0,0,1,0,",
        "tutorial_complete": 1, "GDRP": 1})";

engine::Scene& Active(HeadlessSession& s) {
  return *s.session.app().scenes().active();
}

// A missing object is recorded as a failure and gives an empty rectangle, so the test carries on
// and reports its other numbers too. An object that is found must have a RectTransform.
engine::Rect RectOf(HeadlessSession& s, const char* path) {
  engine::GameObject* o = Active(s).Find(path);
  EXPECT_NE(o, nullptr) << path;
  return o != nullptr ? o->GetComponent<engine::RectTransform>()->WorldRect() : engine::Rect{};
}

TEST(AdOverlayTest, TheBannerIsAStripAtTheTopAndTheHeaderHangsBelowIt) {
  struct Case {
    int width;
    int height;
    float dpi;
    float topInset;
    float banner;  // pixels
  };
  const Case cases[] = {
      {1080, 1920, 480.0f, 0.0f, 159.0f},  // a phone: 53 dp at 3x
      {1080, 2340, 480.0f, 120.0f, 159.0f},
      {1080, 1920, 0.0f, 0.0f, 93.0f},  // no dpi reported: a tablet at the baseline
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" +
                 std::to_string(c.dpi));
    HeadlessSession s(1, "lumenta", kReturning);
    ASSERT_TRUE(s.opened) << s.error.line;
    engine::Screen& screen = s.session.screen();
    // Size, density and insets are set before the first script runs, so the banner is laid out for
    // this case's screen from the start.
    screen.SetSize(c.width, c.height);
    screen.SetDpi(c.dpi);
    screen.SetSafeAreaInsets(0.0f, c.topInset, 0.0f, 0.0f);
    ASSERT_TRUE(s.Run(R"([{"wait": 2}])")) << s.error.line;
    auto* provider = Active(s).FindObjectOfType<MaxAdProvider>();
    ASSERT_NE(provider, nullptr);
    ASSERT_TRUE(provider->bannerShown());
    EXPECT_FLOAT_EQ(provider->BannerHeight(), c.banner);

    // y grows upwards, so the usable top is the height less the inset. In the second case that is
    // 2340 - 120 = 2220, and the header's top edge belongs at 2220 - 159 = 2061.
    const float top = static_cast<float>(c.height) - c.topInset;
    const engine::Rect strip = RectOf(s, "AdBanner/Strip");
    EXPECT_NEAR(strip.y + strip.height, top, 1.0f);
    EXPECT_NEAR(strip.height, c.banner, 1.0f);
    EXPECT_NEAR(strip.width, static_cast<float>(c.width), 1.0f);
    const engine::Rect header = RectOf(s, "HeaderContent");
    EXPECT_NEAR(header.y + header.height, top - c.banner, 1.0f);
  }
}

TEST(AdOverlayTest, TheCardTakesEveryTapOnlyWhileAnAdvertShows) {
  HeadlessSession s(1, "lumenta", kReturning);
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"wait": 2}])")) << s.error.line;
  engine::Scene& scene = Active(s);
  auto* overlay = scene.FindObjectOfType<platform::AdOverlay>();
  ASSERT_NE(overlay, nullptr);
  const engine::Vector2 middle = s.session.screen().size() * 0.5f;
  EXPECT_FALSE(overlay->cardCanvas()->enabled());
  // The same point is probed before and during the advert. Here it may hit nothing or a part of
  // the game; just the card's backdrop would be wrong.
  const engine::GameObject* under = engine::RaycastUi(scene, middle);
  EXPECT_TRUE(under == nullptr || under->name() != "Backdrop") << "no card: taps reach the game";

  auto* provider = scene.FindObjectOfType<MaxAdProvider>();
  provider->experienceManager->SetExperience(2, 0.0f);
  provider->ShowInterstitial(AdProvider::Placements::COIN_SHOP_CLOSE, /*forceShow=*/true);
  ASSERT_TRUE(s.Run(R"([{"frames": 2}])"));
  EXPECT_TRUE(overlay->cardCanvas()->enabled());
  // Asserted first because the next line dereferences the result.
  ASSERT_NE(engine::RaycastUi(scene, middle), nullptr);
  EXPECT_EQ(engine::RaycastUi(scene, middle)->name(), "Backdrop");
  // The close control is not there for the first 2 seconds, then the driver can tap it.
  EXPECT_FALSE(s.Run(R"([{"tap": "AdOverlay/Close"}])"));
  // A refused tap makes Run return false and leaves the reason in the error line. Checking for
  // "hidden" keeps a wrong path, which fails with another reason, from passing as this case.
  EXPECT_NE(s.error.line.find("hidden"), std::string::npos) << s.error.line;
  // The failed script did not end the session, so this one goes on from the same moment. The two
  // frames after the tap let the overlay follow the network's change.
  ASSERT_TRUE(s.Run(R"([{"wait": 2}, {"tap": "AdOverlay/Close"}, {"frames": 2}])")) << s.error.line;
  EXPECT_FALSE(overlay->cardCanvas()->enabled());
  EXPECT_EQ(s.session.adNetwork().onScreen().kind, platform::LocalAdKind::None);
  EXPECT_FALSE(provider->interstitialOnScreen());
}

TEST(AdOverlayTest, LeavingTheSceneClosesTheAdvertWithoutAReward) {
  HeadlessSession s(1, "lumenta", kReturning);
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"wait": 2}])")) << s.error.line;
  auto* provider = Active(s).FindObjectOfType<MaxAdProvider>();
  int rewards = 0;
  provider->OnRewardedVideoSuccess = [&rewards] { ++rewards; };
  provider->ShowRewardedVideo(AdProvider::Placements::OFFLINE_EARNINGS);
  // After 3 seconds the advert must still be on screen, so that the scene change below really
  // interrupts it.
  ASSERT_TRUE(s.Run(R"([{"wait": 3}])"));
  ASSERT_EQ(s.session.adNetwork().onScreen().kind, platform::LocalAdKind::Rewarded);
  s.session.app().scenes().LoadSceneNow(0);
  // Twenty seconds without the game scene give a late reward time to arrive, so the zero below
  // covers more than the instant of the change.
  ASSERT_TRUE(s.Run(R"([{"wait": 20}])"));
  EXPECT_EQ(s.session.adNetwork().onScreen().kind, platform::LocalAdKind::None);
  EXPECT_EQ(rewards, 0);
  // A new game scene serves again over the same network.
  s.session.app().scenes().LoadSceneNow(1);
  ASSERT_TRUE(s.Run(R"([{"wait": 2}])"));
  // The earlier provider pointer belonged to the scene that was replaced and must not be used
  // here.
  auto* again = Active(s).FindObjectOfType<MaxAdProvider>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->state(), MaxAdProvider::State::Serving);
  EXPECT_TRUE(again->isRewardedVideoLoaded());
}

}  // namespace

namespace {

// The rewarded card moves while its bar fills, and asks for frames to show it; once the reward
// is earned and the bar is full nothing on it moves: the frame it shows stays the same (the game
// under the opaque card is not drawn, its water and payouts included) and the card asks for no
// frame, so a window or a page showing it sleeps.
TEST(AdOverlayTest, TheRewardedCardRedrawsOnlyWhileItsBarFills) {
  // A full field: the chest button fills once and then holds still, as the card does.
  const char* const kFull =
      R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,",
          "elements": "0,0,0,1,0,1,0,1,1,0,2,0,0,2,0,0,1,1,3,0,1,1,0,4,0,2,1,1,5,0,0,2,0,6,0,1,2,1,7,0,2,2,0,8,0,",
          "max_unlocked": "[19,19]", "tutorial_complete": 1, "GDRP": 1})";
  HeadlessSession s(1, "lumenta", kFull);
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"wait": 2}])")) << s.error.line;
  engine::App& app = s.session.app();
  engine::Scene& scene = Active(s);
  auto* provider = scene.FindObjectOfType<MaxAdProvider>();
  ASSERT_NE(provider, nullptr);
  provider->ShowRewardedVideo(Placements::LEVEL_UP);
  ASSERT_TRUE(s.Run(R"([{"frames": 2}])"));
  ASSERT_EQ(s.session.adNetwork().onScreen().kind, platform::LocalAdKind::Rewarded);

  const engine::Screen& screen = s.session.screen();
  auto digest = [&] {
    engine::DrawList list;
    engine::BuildDrawList(scene, list);
    engine::DropCoveredItems(list, screen.width(), screen.height());
    return engine::FrameDigest::OfFrame(list, {}, screen.width(), screen.height(), {});
  };
  // What the frame just run asked of the next (tweens and timers aside: a payout's pop-ups
  // under the card still step, and draw nothing).
  auto frameWait = [&] { return app.requestedWait(); };
  // Filling: every twentieth of a second the bar has moved.
  uint64_t last = digest();
  int changes = 0;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(s.Run(R"([{"frames": 3}])"));
    EXPECT_LE(frameWait(), 0.05 + 1e-9) << "frame " << i;
    const uint64_t now = digest();
    changes += now != last;
    last = now;
  }
  EXPECT_GE(changes, 15);

  ASSERT_TRUE(s.Run(R"([{"wait": 15}])"));
  ASSERT_TRUE(s.session.adNetwork().onScreen().rewardEarned);
  ASSERT_EQ(s.session.adNetwork().onScreen().kind, platform::LocalAdKind::Rewarded);
  ASSERT_TRUE(s.Run(R"([{"frames": 2}])"));
  // Earned: five seconds of frames (payouts and water under the card among them) show one
  // picture, and none of them asks for another frame.
  const uint64_t still = digest();
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(s.Run(R"([{"frames": 3}])"));
    ASSERT_EQ(digest(), still) << "frame " << i;
    ASSERT_EQ(frameWait(), std::numeric_limits<double>::infinity()) << "frame " << i;
  }
}

}  // namespace
