/*
 * Composes scenes with the real installers and checks which services exist, when they are made and
 * whether they are shared. A scene container is chained to the app's project container, filled by
 * one installer and told to make its eager bindings; the tests then query it. The order of queries
 * matters, because asking for a lazy service creates it.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/DefaultInstaller.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/MainMenuInstaller.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/shops/CoinShop.h"
#include "game/shops/Commodity.h"

using namespace game;

namespace {

class EconomyCompositionTest : public ::testing::Test {
 protected:
  EconomyCompositionTest() { app.projectContainer().BindInstance<GameConfig>(config); }

  // The parent is set first so that bindings made here can find the GameConfig held by the project
  // container. Installing has to precede ResolveEager, which can only make what is already bound.
  engine::Container& Compose(void (*install)(engine::Container&)) {
    engine::Container& c = scene.container();
    c.SetParent(&app.projectContainer());
    install(c);
    c.ResolveEager();
    return c;
  }

  // Precedes scene, which takes it by reference, and so outlives it on destruction.
  engine::App app;
  GameConfig config;
  engine::Scene scene{app, 1, "game"};
};

TEST_F(EconomyCompositionTest, TheGameSceneMakesAudioAtOnceAndTheShopOnDemand) {
  engine::Container& c = Compose(&DefaultInstaller::InstallBindings);
  EXPECT_TRUE(c.IsResolved<AudioManager>());
  EXPECT_NE(scene.Find("Audio"), nullptr);
  // Must be checked before the Get calls below, which would make the shop and the boost manager.
  EXPECT_FALSE(c.IsResolved<CoinShop>());
  EXPECT_FALSE(c.IsResolved<BoostManager>());

  CoinShop& shop = c.Get<CoinShop>();
  CoinsManager& coins = c.Get<CoinsManager>();
  BoostManager& boost = c.Get<BoostManager>();
  coins.SetCoins(10);
  Commodity x2;
  x2.type = CommodityType::MULTIPLIER_FOR_COINS;
  x2.price = 4;
  x2.value = 2;
  // Costs 4 of the 10 coins, which leaves the 6 checked below.
  ASSERT_TRUE(shop.Buy(x2, 1));
  // The shop works on the very instances everyone else is handed.
  EXPECT_EQ(boost.ConstantMultiplier(), 2);
  EXPECT_EQ(coins.Coins(), 6.0);
  EXPECT_EQ(c.Resolve<VibrationManager>(), c.Resolve<VibrationManager>());
}

// Defaults set by constructors (no multiplier, no coins, sound and vibration off) must never
// reach the store: only loading and later changes write progress.
TEST_F(EconomyCompositionTest, MakingTheManagersStoresNothing) {
  engine::Container& c = Compose(&DefaultInstaller::InstallBindings);
  c.Get<CoinShop>();
  c.Get<VibrationManager>();
  // Runs one frame so that a write put off until an update would show up as well.
  app.Step(0.1f);
  EXPECT_TRUE(app.store().Keys().empty());
}

TEST_F(EconomyCompositionTest, TheMainMenuMakesAudioAtOnce) {
  engine::Container& c = Compose(&MainMenuInstaller::InstallBindings);
  EXPECT_TRUE(c.IsResolved<AudioManager>());
  EXPECT_EQ(c.Get<AudioManager>().audioSources().size(), 3u);
}

}  // namespace
