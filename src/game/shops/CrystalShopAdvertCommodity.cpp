/*
 * Keeps a shop row in step with a good that is free at first and costs an advert afterwards. Open
 * ties the good to its row, runs UpdatePrice on the events passed in and puts the good in its slot
 * of the shop; Destroy undoes this. UpdatePrice stores the outcome as the row's mode, which
 * IsInAdMode and LockedReason read back. Inject must come before Open, which uses the injected
 * pointers unchecked.
 */
#include "game/shops/CrystalShopAdvertCommodity.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/App.h"
#include "engine/services/Localization.h"

#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "game/core/GameConfig.h"
#include "game/persistence/SaveLoad.h"
#include "game/shops/CommodityCatalog.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/CrystalShopItem.h"
#include "game/shops/ShopAdverts.h"

namespace game {

CrystalShopAdvertCommodity::CrystalShopAdvertCommodity(CommodityType type,
                                                       int32_t (SaveLoad::*storedPurchases)() const,
                                                       ICrystalShopCommodity* CrystalShop::*slot)
    : type_(type), storedPurchases_(storedPurchases), slot_(slot) {}

void CrystalShopAdvertCommodity::Inject(engine::Container& c) {
  config = &c.Get<GameConfig>();
  eventManager = &c.Get<EventManager>();
  saveLoad = &c.Get<SaveLoad>();
  adProvider = c.Resolve<ShopAdverts>();
  crystalShop = &c.Get<CrystalShop>();
  commodities = &c.Get<CommodityCatalog>();
  sprites = &c.Get<engine::SpriteLibrary>();
  app = c.scene() != nullptr ? &c.scene()->app() : nullptr;
}

void CrystalShopAdvertCommodity::Open(CrystalShopItem& item, std::span<const GameEvent> events) {
  // One listener per event goes into the fixed listeners_ array, so a longer list needs a larger
  // kMaxEvents.
  assert(events.size() <= kMaxEvents);
  shopItem = &item;
  item.FreeMode();
  item.ShowCommodity(commodities->Find(type_), sprites);
  for (size_t i = 0; i < events.size(); ++i) {
    listeners_[i] =
        ScopedListener(*eventManager, events[i], this, &CrystalShopAdvertCommodity::UpdatePrice);
  }
  UpdatePrice();
  crystalShop->*slot_ = this;
}

void CrystalShopAdvertCommodity::Destroy() {
  for (ScopedListener& listener : listeners_) {
    listener = ScopedListener();
  }
  // Another good may have taken the slot since Open; clearing it then would cut off that one.
  if (crystalShop->*slot_ == this) {
    crystalShop->*slot_ = nullptr;
  }
  shopItem = nullptr;
}

int32_t CrystalShopAdvertCommodity::Purchases() const {
  return std::max(0, (saveLoad->*storedPurchases_)());
}

void CrystalShopAdvertCommodity::UpdatePrice() {
  if (shopItem == nullptr) {
    return;
  }
  // Tested before any advert condition, so the first one is free even with no video loaded or the
  // cooldown closed.
  if (Purchases() == 0) {
    shopItem->FreeMode();
    return;
  }
  if (OfferedForAd() && adProvider != nullptr && adProvider->IsRewardedVideoLoaded() &&
      crystalShop->ElementForAdAllowed()) {
    shopItem->AdMode();
  } else {
    shopItem->LockedMode();
  }
}

std::string CrystalShopAdvertCommodity::TimeLeftText(double seconds) {
  // Rounding up keeps the text from reading 00:00 while time remains: 298.2 becomes 299 and
  // "04:59", 0.3 becomes "00:01". Minutes do not wrap into hours, so 3600 gives "60:00".
  const auto whole = static_cast<int64_t>(std::ceil(std::max(0.0, seconds)));
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(whole / 60),
                static_cast<long long>(whole % 60));
  return text;
}

std::string CrystalShopAdvertCommodity::LockedReason() const {
  if (shopItem == nullptr || shopItem->mode != ShopElementMode::LOCKED) {
    return {};
  }
  if (!OfferedForAd()) {
    return NotOfferedReason();
  }
  if (!crystalShop->ElementForAdAllowed()) {
    return TimeLeftText(crystalShop->ElementForAdSecondsLeft());
  }
  return app != nullptr ? app->localization().Get("shop_no_video") : std::string();
}

bool CrystalShopAdvertCommodity::IsInAdMode() const {
  return shopItem != nullptr && shopItem->mode == ShopElementMode::FOR_AD;
}

}  // namespace game
