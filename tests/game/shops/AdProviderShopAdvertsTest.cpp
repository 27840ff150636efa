/*
 * Runs the shops' advert adapter against a recording provider placed in a real scene. Each test
 * builds the scene, and constructs the adapter from the scene's container, where the provider is
 * bound. Calls go in through the adapter and come out as recorded asks, while callbacks stay in
 * the provider's own slots until a test fires them. One test leaves the binding out, to pin down
 * what the adapter does with no provider at all.
 */
#include "game/shops/AdProviderShopAdverts.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/services/AdProvider.h"

using namespace game;

namespace {

using P = AdProvider::Placements;

// A provider that keeps what it was asked for.
class FakeProvider : public AdProvider {
 public:
  // One recorded request: rewarded tells which of the two show calls made it, and forced keeps
  // false for rewarded videos, which carry no such flag.
  struct Ask {
    P placement = P::IN_GAME;
    bool rewarded = false;
    bool forced = false;
  };
  bool isRewardedVideoLoaded() const override { return rewarded; }
  bool isInterstitialLoaded() const override { return interstitial; }
  void Init() override {}
  // Only records the request. No callback is run here, so an advert ends when a test invokes the
  // provider's slot itself.
  void ShowRewardedVideo(Placements placement) override {
    asks.push_back({placement, true, false});
  }
  void EnableBanner() override {}
  void DisableBanner() override {}
  void ShowInterstitial(Placements placement, bool forceShow) override {
    asks.push_back({placement, false, forceShow});
  }
  void AcceptGDRP() override {}

  bool rewarded = false;
  bool interstitial = false;
  std::vector<Ask> asks;
};

struct Fixture {
  engine::App app;
  engine::Scene scene{app, 1, "t"};
  FakeProvider* provider = nullptr;
  Fixture() {
    provider = &scene.CreateObject("MaxAdProvider").AddComponent<FakeProvider>();
    // Bound under the base type, so a lookup of AdProvider in this container yields the fake.
    scene.container().BindFromScene<AdProvider, FakeProvider>();
  }
};

TEST(AdProviderShopAdvertsTest, EachPlacementReachesTheProviderAsItStands) {
  Fixture f;
  AdProviderShopAdverts ads(f.scene.container());
  int rewards = 0;
  ads.ShowRewardedVideo(Placements::CRYSTAL_SHOP_COMMODITY_ELEMENT, [&rewards] { ++rewards; });
  ads.ShowRewardedVideo(Placements::CRYSTAL_SHOP_COMMODITY_MULTIPLIER_BOOST, [] {});
  ads.ShowInterstitial(Placements::CRYSTAL_SHOP_BONUS_CHEST, true, [] {});
  ads.ShowInterstitial(Placements::CRYSTAL_SHOP_CLOSE, false, {});
  ads.ShowInterstitial(Placements::COIN_SHOP_CLOSE, false, {});
  const std::vector<FakeProvider::Ask>& asks = f.provider->asks;
  ASSERT_EQ(asks.size(), 5u);
  EXPECT_EQ(asks[0].placement, P::CRYSTAL_SHOP_COMMODITY_ELEMENT);
  EXPECT_TRUE(asks[0].rewarded);
  EXPECT_EQ(asks[1].placement, P::CRYSTAL_SHOP_COMMODITY_MULTIPLIER_BOOST);
  EXPECT_EQ(asks[2].placement, P::CRYSTAL_SHOP_BONUS_CHEST);
  EXPECT_TRUE(asks[2].forced);
  EXPECT_EQ(asks[3].placement, P::CRYSTAL_SHOP_CLOSE);
  EXPECT_FALSE(asks[3].forced);
  EXPECT_EQ(asks[4].placement, P::COIN_SHOP_CLOSE);
  // The reward slot holds the last rewarded request's callback.
  ASSERT_TRUE(f.provider->OnRewardedVideoSuccess);
  EXPECT_EQ(rewards, 0);
}

// A close-time interstitial must not drop the bonus chest that waits for its advert to close.
TEST(AdProviderShopAdvertsTest, AnInterstitialWithoutACallbackKeepsThePendingDismissal) {
  Fixture f;
  AdProviderShopAdverts ads(f.scene.container());
  int chests = 0;
  ads.ShowInterstitial(Placements::CRYSTAL_SHOP_BONUS_CHEST, true, [&chests] { ++chests; });
  ads.ShowInterstitial(Placements::CRYSTAL_SHOP_CLOSE, false, {});
  // An empty slot must not be called, so it is checked first. The second request passed an empty
  // callback and must have left the chest's one in place.
  ASSERT_TRUE(f.provider->OnInterstitialDismissed);
  f.provider->OnInterstitialDismissed();
  EXPECT_EQ(chests, 1);
}

TEST(AdProviderShopAdvertsTest, ReadinessAndThePauseAreTheProviders) {
  Fixture f;
  AdProviderShopAdverts ads(f.scene.container());
  EXPECT_FALSE(ads.IsRewardedVideoLoaded());
  EXPECT_FALSE(ads.IsInterstitialLoaded());
  // The adapter was built before these flags change, so it must ask the provider on each call
  // instead of keeping an earlier answer.
  f.provider->rewarded = true;
  f.provider->interstitial = true;
  EXPECT_TRUE(ads.IsRewardedVideoLoaded());
  EXPECT_TRUE(ads.IsInterstitialLoaded());
  ads.PauseInterstitials(30.0);
  EXPECT_EQ(f.provider->lastTimeShowInterstitial, 30.0);
}

TEST(AdProviderShopAdvertsTest, WithoutAProviderNothingIsReadyAndNothingIsShown) {
  engine::App app;
  engine::Scene scene{app, 1, "t"};
  AdProviderShopAdverts ads(scene.container());
  EXPECT_FALSE(ads.IsRewardedVideoLoaded());
  EXPECT_FALSE(ads.IsInterstitialLoaded());
  // Both requests share this flag: with no provider, neither a reward nor a dismissal may be
  // reported, even though the caller passed a callback.
  bool called = false;
  ads.ShowRewardedVideo(Placements::CRYSTAL_SHOP_COMMODITY_ELEMENT, [&called] { called = true; });
  ads.ShowInterstitial(Placements::CRYSTAL_SHOP_BONUS_CHEST, true, [&called] { called = true; });
  ads.PauseInterstitials(30.0);
  EXPECT_FALSE(called);
}

}  // namespace
