#include "game/shops/CrystalShopCommodityBonusChest.h"

#include <algorithm>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"
#include "game/persistence/SaveLoad.h"
#include "game/services/AnalyticsManager.h"
#include "game/shops/CommodityCatalog.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/CrystalShopItem.h"
#include "game/shops/ShopAdverts.h"

CrystalShopCommodityBonusChest::CrystalShopCommodityBonusChest() = default;

CrystalShopCommodityBonusChest::~CrystalShopCommodityBonusChest() {
  Destroy();
}

void CrystalShopCommodityBonusChest::Inject(engine::Container& c) {
  config = &c.Get<GameConfig>();
  gameManager = &c.Get<GameManager>();
  fieldData = &c.Get<FieldData>();
  eventManager = &c.Get<EventManager>();
  elementDataManager = &c.Get<ElementDataManager>();
  saveLoad = &c.Get<SaveLoad>();
  adProvider = c.Resolve<ShopAdverts>();
  analyticsManager = c.Resolve<AnalyticsManager>();
  crystalShop = &c.Get<CrystalShop>();
  commodities = &c.Get<CommodityCatalog>();
  sprites = &c.Get<engine::SpriteLibrary>();
  app = c.scene() != nullptr ? &c.scene()->app() : nullptr;
}

void CrystalShopCommodityBonusChest::Init(CrystalShopItem& item) {
  shopItem = &item;
  item.FreeMode();
  item.ShowCommodity(commodities->Find(CommodityType::BONUS_CHEST_FOR_AD), sprites);
  using Self = CrystalShopCommodityBonusChest;
  const GameEvent events[] = {GameEvent::REWARDED_VIDEO_LOADED,
                              GameEvent::REWARDED_VIDEO_SUCCESS,
                              GameEvent::MERGE,
                              GameEvent::ELEMENT_CREATED,
                              GameEvent::ELEMENT_DESTROYED,
                              GameEvent::CRYSTAL_SHOP_OPENED,
                              GameEvent::ELEMENT_FOR_AD_ALLOWED,
                              GameEvent::ELEMENT_FOR_AD_USED};
  for (size_t i = 0; i < std::size(events); ++i) {
    listeners_[i] = ScopedListener(*eventManager, events[i], this, &Self::UpdatePrice);
  }
  UpdatePrice();
  crystalShop->commodityBonusChest = this;
  waitToBuy = 0.0;
}

void CrystalShopCommodityBonusChest::Destroy() {
  for (ScopedListener& listener : listeners_) {
    listener = ScopedListener();
  }
  if (crystalShop->commodityBonusChest == this) {
    crystalShop->commodityBonusChest = nullptr;
  }
  shopItem = nullptr;
}

int32_t CrystalShopCommodityBonusChest::Purchases() const {
  return std::max(0, saveLoad->GetCrystalShopBonusChestPurchases());
}

void CrystalShopCommodityBonusChest::UpdatePrice() {
  if (shopItem == nullptr) {
    return;
  }
  if (Purchases() == 0) {
    shopItem->FreeMode();
    return;
  }
  const bool familiesGrown =
      elementDataManager->GetMaxUnlocked(ElementType::Inanimate) > kMinBestIndex &&
      elementDataManager->GetMaxUnlocked(ElementType::Life) > kMinBestIndex;
  if (adProvider != nullptr && adProvider->IsRewardedVideoLoaded() && familiesGrown &&
      crystalShop->ElementForAdAllowed()) {
    shopItem->AdMode();
  } else {
    shopItem->LockedMode();
  }
}

bool CrystalShopCommodityBonusChest::IsInAdMode() const {
  return shopItem != nullptr && shopItem->mode == ShopElementMode::FOR_AD;
}

void CrystalShopCommodityBonusChest::Buy() {
  if (!fieldData->HasFreeCell()) {
    eventManager->TriggerEvent(GameEvent::NO_MORE_SPACE);
    return;
  }
  if (Purchases() == 0) {
    Give();
  } else if (adProvider != nullptr && adProvider->IsInterstitialLoaded() && waitToBuy <= 0.0) {
    const std::weak_ptr<int> alive = lifetime_;
    waitToBuy = 1.0;
    // The event reports a chest bought through an interstitial, so it goes with the chest: an
    // interstitial refused or failing to show gives neither.
    adProvider->ShowInterstitial(Placements::CRYSTAL_SHOP_BONUS_CHEST, /*forceShow=*/true,
                                 [this, alive] {
                                   if (!alive.expired() && Give() && analyticsManager != nullptr) {
                                     analyticsManager->RegisterEvent("shop_chest_interstitial");
                                   }
                                 });
    if (app != nullptr) {
      // Real time: the lock guards the player's fingers, not the game's clock.
      app->tweens()
          .DelayedCall(kWaitToBuy, [this] { waitToBuy = 0.0; })
          .SetRealTime()
          .SetLink(alive);
    }
  }
  UpdatePrice();
}

bool CrystalShopCommodityBonusChest::Give() {
  if (!gameManager->NewElement(std::nullopt, BoxType::BONUS_CHEST)) {
    return false;
  }
  crystalShop->SetElementForAdAllowed(false);
  eventManager->TriggerEvent(GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED);
  UpdatePrice();
  return true;
}
