/*
 * Sells a temporary multiplier, given at once while the stored count is 0 and after a rewarded
 * video from then on. Buy picks the way and both lead to Give, which closes the shared cooldown,
 * starts the boost and reports the purchase. The base class runs the row, using the events, the
 * condition and the text supplied here.
 */
#include "game/shops/CrystalShopCommodityMultiplierBoost.h"
#include "game/core/MyDebug.h"

#include "engine/core/App.h"
#include "engine/di/Container.h"
#include "engine/services/Localization.h"
#include "game/economy/BoostManager.h"
#include "game/persistence/SaveLoad.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/ShopAdverts.h"

namespace game {

CrystalShopCommodityMultiplierBoost::CrystalShopCommodityMultiplierBoost()
    : CrystalShopAdvertCommodity(CommodityType::MULTIPLIER_FOR_AD,
                                 &SaveLoad::GetCrystalShopMultiplierBoostPurchases,
                                 &CrystalShop::commodityMultiplierBoost) {}

CrystalShopCommodityMultiplierBoost::~CrystalShopCommodityMultiplierBoost() {
  // Must happen here, as the base destructor does not do it and the shop's slot would be left
  // pointing at a deleted good.
  Destroy();
}

void CrystalShopCommodityMultiplierBoost::Inject(engine::Container& c) {
  CrystalShopAdvertCommodity::Inject(c);
  boostManager = &c.Get<BoostManager>();
}

void CrystalShopCommodityMultiplierBoost::Init(CrystalShopItem& item) {
  const GameEvent events[] = {
      GameEvent::TEMPORARY_MULTIPLIER_ACTIVATED, GameEvent::TEMPORARY_MULTIPLIER_DEACTIVTED,
      GameEvent::REWARDED_VIDEO_STARTED_LOADING, GameEvent::REWARDED_VIDEO_LOADED,
      GameEvent::ELEMENT_FOR_AD_ALLOWED,         GameEvent::ELEMENT_FOR_AD_USED};
  Open(item, events);
}

bool CrystalShopCommodityMultiplierBoost::OfferedForAd() const {
  // Zero or less counts as no boost running. While one runs the row is locked even with a video
  // loaded and the cooldown open.
  return boostManager->TemporaryMultiplier() <= 0;
}

std::string CrystalShopCommodityMultiplierBoost::NotOfferedReason() const {
  return app != nullptr ? app->localization().Get("shop_boost_active") : std::string();
}

void CrystalShopCommodityMultiplierBoost::Buy() {
  MyDebug::Log("BUY");
  if (Purchases() > 0) {
    MyDebug::Log("#2");
    if (adProvider != nullptr) {
      adProvider->ShowRewardedVideo(Placements::CRYSTAL_SHOP_COMMODITY_MULTIPLIER_BOOST,
                                    [this, alive = std::weak_ptr<int>(lifetime_)] {
                                      // The video may end after this good is gone; lifetime_ has
                                      // then expired and nothing is given.
                                      if (!alive.expired()) {
                                        Give();
                                      }
                                    });
    }
  } else {
    MyDebug::Log("#1");
    Give();
  }
  // Runs right after the request, without waiting for the video. Give does not refresh the row
  // itself, so after a video that is left to the events Init listens to.
  UpdatePrice();
}

void CrystalShopCommodityMultiplierBoost::Give() {
  MyDebug::Log("GIVE");
  crystalShop->SetElementForAdAllowed(false);
  boostManager->ActivateTemporaryMultiplier(kMultiplier, kSeconds);
  eventManager->TriggerEvent(GameEvent::CRYSTAL_SHOP_MULTIPLIER_BOOST_PURCHASED);
}

}  // namespace game
