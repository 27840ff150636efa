#include "game/shops/CrystalShopCommodityMultiplierBoost.h"
#include "game/core/MyDebug.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "game/core/GameConfig.h"
#include "game/economy/BoostManager.h"
#include "game/persistence/SaveLoad.h"
#include "game/shops/CommodityCatalog.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/CrystalShopItem.h"
#include "game/shops/ShopAdverts.h"

CrystalShopCommodityMultiplierBoost::CrystalShopCommodityMultiplierBoost() = default;

CrystalShopCommodityMultiplierBoost::~CrystalShopCommodityMultiplierBoost() {
  Destroy();
}

void CrystalShopCommodityMultiplierBoost::Inject(engine::Container& c) {
  config = &c.Get<GameConfig>();
  eventManager = &c.Get<EventManager>();
  saveLoad = &c.Get<SaveLoad>();
  boostManager = &c.Get<BoostManager>();
  adProvider = c.Resolve<ShopAdverts>();
  crystalShop = &c.Get<CrystalShop>();
  commodities = &c.Get<CommodityCatalog>();
  sprites = &c.Get<engine::SpriteLibrary>();
  app = c.scene() != nullptr ? &c.scene()->app() : nullptr;
}

void CrystalShopCommodityMultiplierBoost::Init(CrystalShopItem& item) {
  shopItem = &item;
  item.FreeMode();
  item.ShowCommodity(commodities->Find(CommodityType::MULTIPLIER_FOR_AD), sprites);
  using Self = CrystalShopCommodityMultiplierBoost;
  const GameEvent events[] = {
      GameEvent::TEMPORARY_MULTIPLIER_ACTIVATED, GameEvent::TEMPORARY_MULTIPLIER_DEACTIVTED,
      GameEvent::REWARDED_VIDEO_STARTED_LOADING, GameEvent::REWARDED_VIDEO_LOADED,
      GameEvent::ELEMENT_FOR_AD_ALLOWED,         GameEvent::ELEMENT_FOR_AD_USED};
  for (size_t i = 0; i < std::size(events); ++i) {
    listeners_[i] = ScopedListener(*eventManager, events[i], this, &Self::UpdatePrice);
  }
  UpdatePrice();
  crystalShop->commodityMultiplierBoost = this;
}

void CrystalShopCommodityMultiplierBoost::Destroy() {
  for (ScopedListener& listener : listeners_) {
    listener = ScopedListener();
  }
  if (crystalShop->commodityMultiplierBoost == this) {
    crystalShop->commodityMultiplierBoost = nullptr;
  }
  shopItem = nullptr;
}

int32_t CrystalShopCommodityMultiplierBoost::Purchases() const {
  return std::max(0, saveLoad->GetCrystalShopMultiplierBoostPurchases());
}

void CrystalShopCommodityMultiplierBoost::UpdatePrice() {
  if (shopItem == nullptr) {
    return;
  }
  if (Purchases() == 0) {
    shopItem->FreeMode();
    return;
  }
  const bool boostRunning = boostManager->TemporaryMultiplier() > 0;
  if (!boostRunning && adProvider != nullptr && adProvider->IsRewardedVideoLoaded() &&
      crystalShop->ElementForAdAllowed()) {
    shopItem->AdMode();
  } else {
    shopItem->LockedMode();
  }
}

bool CrystalShopCommodityMultiplierBoost::IsInAdMode() const {
  return shopItem != nullptr && shopItem->mode == ShopElementMode::FOR_AD;
}

void CrystalShopCommodityMultiplierBoost::Buy() {
  MyDebug::Log("BUY");
  if (Purchases() > 0) {
    MyDebug::Log("#2");
    if (adProvider != nullptr) {
      adProvider->ShowRewardedVideo(Placements::CRYSTAL_SHOP_COMMODITY_MULTIPLIER_BOOST,
                                    [this, alive = std::weak_ptr<int>(lifetime_)] {
                                      if (!alive.expired()) {
                                        Give();
                                      }
                                    });
    }
  } else {
    MyDebug::Log("#1");
    Give();
  }
  UpdatePrice();
}

void CrystalShopCommodityMultiplierBoost::Give() {
  MyDebug::Log("GIVE");
  crystalShop->SetElementForAdAllowed(false);
  boostManager->ActivateTemporaryMultiplier(kMultiplier, kSeconds);
  eventManager->TriggerEvent(GameEvent::CRYSTAL_SHOP_MULTIPLIER_BOOST_PURCHASED);
}
