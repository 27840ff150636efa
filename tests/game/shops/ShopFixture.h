#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../persistence/PersistenceScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shops/CommodityCatalog.h"
#include "game/shops/CrystalShopItem.h"
#include "game/shops/ICrystalShopCommodity.h"
#include "game/shops/ShopAdverts.h"

using namespace game;

namespace shops_test {

// An ad network the test decides: what is loaded, and whether the player watches to the end.
// Requests are kept; Finish plays the last one's callback as a full view does.
class FakeAdverts : public ShopAdverts {
 public:
  struct Request {
    Placements placement = Placements::CRYSTAL_SHOP_CLOSE;
    bool rewarded = false;
    bool forced = false;
  };

  bool IsRewardedVideoLoaded() const override { return rewardedLoaded; }
  bool IsInterstitialLoaded() const override { return interstitialLoaded; }
  void ShowRewardedVideo(Placements placement, std::function<void()> onSuccess) override {
    requests.push_back({placement, true, false});
    pending = std::move(onSuccess);
  }
  void ShowInterstitial(Placements placement, bool forceShow,
                        std::function<void()> onDismissed) override {
    requests.push_back({placement, false, forceShow});
    pending = std::move(onDismissed);
  }
  void PauseInterstitials(double seconds) override { pause = seconds; }

  // The player watched to the end (rewarded) or closed the advert (interstitial).
  void Finish() {
    auto callback = std::move(pending);
    pending = nullptr;
    if (callback) {
      callback();
    }
  }

  bool rewardedLoaded = true;
  bool interstitialLoaded = true;
  double pause = 0.0;
  std::vector<Request> requests;
  std::function<void()> pending;
};

// The game scene of the persistence tests with the edition's shop goods, a fake ad network and
// crystal-shop rows built as the dialog builds them. The game has started (a fresh 3 x 3 field);
// the next Step starts the rows made since, whose commodities then initialise.
class ShopScene {
 public:
  explicit ShopScene(const persistence_test::Stored& stored = {},
                     std::vector<std::string> goods = {"bonus_chest_ad", "multiplier_boost_ad",
                                                       "income_x2", "time_warp_1h"})
      : game(stored, 12,
             [this](engine::App& app) { app.projectContainer().BindInstance<ShopAdverts>(ads); }) {
    std::string error;
    loaded = catalog.Load(game.app.resources(), goods, error);
    game.app.projectContainer().BindInstance<CommodityCatalog>(catalog);
    // The game starts (loading, a fresh field) before any row is made, so what a test sets
    // afterwards is not loaded over.
    Step();
  }

  // A row with every part the modes switch, holding commodity (injected here).
  CrystalShopItem& MakeRow(std::unique_ptr<ICrystalShopCommodity> commodity,
                           engine::Injectable& injectable) {
    engine::GameObject& o = game.scene->CreateObject("Row");
    o.AddComponent<engine::RectTransform>();
    CrystalShopItem& row = o.AddComponent<CrystalShopItem>();
    row.background = &o.AddComponent<engine::Image>();
    row.button = &o.AddComponent<engine::Button>();
    row.label = &o.CreateChild("Label").AddComponent<engine::Text>();
    row.icon = &o.CreateChild("Icon").AddComponent<engine::Image>();
    engine::GameObject& price = o.CreateChild("Price");
    price.AddComponent<engine::RectTransform>();
    row.priceLabel = &price.AddComponent<engine::Text>();
    row.priceIcon = &o.CreateChild("PriceIcon").AddComponent<engine::Image>();
    row.adIcon = &o.CreateChild("AdIcon");
    row.lockedIcon = &o.CreateChild("LockedIcon");
    row.lockedLabel = &o.CreateChild("LockedReason").AddComponent<engine::Text>();
    row.unknownSprite = std::make_shared<engine::Sprite>();
    game.scene->container().Inject(injectable);
    row.commodity = std::move(commodity);
    return row;
  }

  template <class Commodity, class... Args>
  Commodity& Add(CrystalShopItem** rowOut, Args&&... args) {
    auto owned = std::make_unique<Commodity>(std::forward<Args>(args)...);
    Commodity& c = *owned;
    CrystalShopItem& row = MakeRow(std::move(owned), c);
    if (rowOut != nullptr) {
      *rowOut = &row;
    }
    return c;
  }

  void Step(float dt = 1.0f / 60.0f) { game.app.Step(dt); }
  void Run(float seconds, float dt = 0.1f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
      Step(dt);
    }
  }
  void SetBest(ElementType type, int32_t index) {
    game.catalogue->GetData(type)->maxUnlocked = index;
  }
  void Fill() {
    while (game.field->HasFreeCell()) {
      game.gameManager->NewElement(ElementId{ElementType::Inanimate, 0}, BoxType::NONE);
    }
  }

  FakeAdverts ads;  // before the game, whose scene calls it
  persistence_test::PersistenceScene game;
  CommodityCatalog catalog;
  bool loaded = false;
};

}  // namespace shops_test
