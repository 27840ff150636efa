/*
 * Sells the bonus chest, with Buy choosing between giving it at once and putting an interstitial
 * in front of it. Both ways end in Give, which creates the chest and then closes the cooldown and
 * reports the purchase. The row's mode and its locked text come from the base class, which asks
 * OfferedForAd and NotOfferedReason here.
 */
#include "game/shops/CrystalShopCommodityBonusChest.h"

#include <optional>

#include "engine/core/App.h"
#include "engine/di/Container.h"
#include "engine/services/Localization.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameManager.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"
#include "game/persistence/SaveLoad.h"
#include "game/services/AnalyticsManager.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/CrystalShopItem.h"
#include "game/shops/ShopAdverts.h"

namespace game {

CrystalShopCommodityBonusChest::CrystalShopCommodityBonusChest()
    : CrystalShopAdvertCommodity(CommodityType::BONUS_CHEST_FOR_AD,
                                 &SaveLoad::GetCrystalShopBonusChestPurchases,
                                 &CrystalShop::commodityBonusChest) {}

CrystalShopCommodityBonusChest::~CrystalShopCommodityBonusChest() {
  // The base destructor does not call Destroy, so it is done here; otherwise the shop's slot would
  // keep pointing at a deleted chest.
  Destroy();
}

void CrystalShopCommodityBonusChest::Inject(engine::Container& c) {
  CrystalShopAdvertCommodity::Inject(c);
  gameManager = &c.Get<GameManager>();
  fieldData = &c.Get<FieldData>();
  elementDataManager = &c.Get<ElementDataManager>();
  analyticsManager = c.Resolve<AnalyticsManager>();
}

void CrystalShopCommodityBonusChest::Init(CrystalShopItem& item) {
  // Eight events fill the base's listeners_ exactly; a ninth needs a larger kMaxEvents.
  const GameEvent events[] = {GameEvent::REWARDED_VIDEO_LOADED,
                              GameEvent::REWARDED_VIDEO_SUCCESS,
                              GameEvent::MERGE,
                              GameEvent::ELEMENT_CREATED,
                              GameEvent::ELEMENT_DESTROYED,
                              GameEvent::CRYSTAL_SHOP_OPENED,
                              GameEvent::ELEMENT_FOR_AD_ALLOWED,
                              GameEvent::ELEMENT_FOR_AD_USED};
  Open(item, events);
  waitToBuy = 0.0;
}

bool CrystalShopCommodityBonusChest::OfferedForAd() const {
  return elementDataManager->GetMaxUnlocked(ElementType::Inanimate) > kMinBestIndex &&
         elementDataManager->GetMaxUnlocked(ElementType::Life) > kMinBestIndex;
}

std::string CrystalShopCommodityBonusChest::NotOfferedReason() const {
  // Ranks count from 1 on the elements' badges; the index after kMinBestIndex is its rank + 1.
  const std::string rank = std::to_string(kMinBestIndex + 2);
  return app != nullptr ? app->localization().Get("shop_at_rank") + " " + rank : rank;
}

void CrystalShopCommodityBonusChest::Buy() {
  // Checked before the advert, so that nobody watches one for a chest that has no place to go. The
  // field can still fill up while the advert runs, which is why Give may fail later.
  if (!fieldData->HasFreeCell()) {
    eventManager->TriggerEvent(GameEvent::NO_MORE_SPACE);
    return;
  }
  if (Purchases() == 0) {
    Give();
  } else if (adProvider != nullptr && adProvider->IsInterstitialLoaded() && waitToBuy <= 0.0) {
    // lifetime_ dies with the chest, so the callback can tell from the weak pointer whether this
    // may still be used.
    const std::weak_ptr<int> alive = lifetime_;
    // Set before the request, so a second Buy in the meantime skips this branch.
    waitToBuy = 1.0;
    // The event reports a chest bought through an interstitial, so it goes with the chest: an
    // interstitial refused or failing to show gives neither.
    adProvider->ShowInterstitial(Placements::CRYSTAL_SHOP_BONUS_CHEST, /*forceShow=*/true,
                                 [this, alive] {
                                   // The order of the tests matters: alive guards this, Give runs
                                   // whether or not analytics are bound, and its false result
                                   // holds the event back.
                                   if (!alive.expired() && Give() && analyticsManager != nullptr) {
                                     analyticsManager->RegisterEvent("shop_chest_interstitial");
                                   }
                                 });
    // The delayed call uses this without a test of its own; SetLink ties it to the chest's
    // lifetime.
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
  // Comes first, so a chest that could not be placed neither closes the cooldown nor reports a
  // purchase.
  if (!gameManager->NewElement(std::nullopt, BoxType::BONUS_CHEST)) {
    return false;
  }
  crystalShop->SetElementForAdAllowed(false);
  eventManager->TriggerEvent(GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED);
  // After an interstitial Give may run later than the UpdatePrice at the end of Buy, so it
  // refreshes the row itself.
  UpdatePrice();
  return true;
}

}  // namespace game
