/*
 * Drives the row of one element, from its picture and price to the purchase. UpdateIcon settles
 * through SetUnlocked whether the row is locked, and UpdatePrice then picks advert or normal mode
 * for an unlocked row, so UpdateAll must keep that order. Buy acts on the mode left on the row:
 * NORMAL pays through the shop, FOR_AD goes through ShowAd to OnAdSuccess. Inject must come before
 * Init, which subscribes and registers the good; Destroy reverses both.
 */
#include "game/shops/CrystalShopCommodityElement.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/core/GameManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"
#include "game/shops/CrystalShopItem.h"
#include "game/shops/ShopAdverts.h"

namespace game {

CrystalShopCommodityElement::~CrystalShopCommodityElement() {
  Destroy();
}

void CrystalShopCommodityElement::Inject(engine::Container& c) {
  // Without a scene this stays null, and OnBalanceChanged then updates the price at once instead
  // of at the end of the frame.
  frameEnd_ = c.scene() != nullptr ? &c.scene()->app().frameEnd() : nullptr;
  gameManager = &c.Get<GameManager>();
  eventManager = &c.Get<EventManager>();
  crystalShop = &c.Get<CrystalShop>();
  resourceManager = &c.Get<ResourceManager>();
  elementDataManager = &c.Get<ElementDataManager>();
  adProvider = c.Resolve<ShopAdverts>();
  fieldData = &c.Get<FieldData>();
  sprites = &c.Get<engine::SpriteLibrary>();
  if (c.scene() != nullptr) {
    localization = &c.scene()->app().localization();
  }
}

void CrystalShopCommodityElement::Init(CrystalShopItem& row) {
  item = &row;
  using Self = CrystalShopCommodityElement;
  EventManager& bus = *eventManager;
  listeners_[0] = ScopedListener(bus, GameEvent::NEW_ELEMENT_UNLOCKED, this, &Self::UpdateAll);
  // A shop that relays balances calls BalancesChanged itself; listening as well would update the
  // price twice. listeners_[1] then stays empty.
  if (!crystalShop->RelaysBalances()) {
    listeners_[1] =
        ScopedListener(bus, GameEvent::RESOURCE_VALUE_CHANGED, this, &Self::OnBalanceChanged);
  }
  listeners_[2] = ScopedListener(bus, GameEvent::ELEMENT_FOR_AD_ALLOWED, this, &Self::UpdatePrice);
  listeners_[3] = ScopedListener(bus, GameEvent::ELEMENT_FOR_AD_USED, this, &Self::UpdatePrice);
  UpdateAll();
  crystalShop->RegisterElementCommodity(*this);
  registered_ = true;
}

void CrystalShopCommodityElement::Destroy() {
  for (ScopedListener& listener : listeners_) {
    listener = ScopedListener();
  }
  // The shop keeps its goods for the scene; one that goes first must leave, or the shop would
  // follow a dangling pointer.
  if (registered_) {
    // The flag lets Destroy run again from the destructor, or without any Init, and leave the shop
    // alone.
    crystalShop->UnregisterElementCommodity(*this);
  }
  registered_ = false;
  item = nullptr;
}

void CrystalShopCommodityElement::UpdateAll() {
  UpdateIcon();
  UpdateLabel();
  UpdatePrice();
}

void CrystalShopCommodityElement::SetUnlocked(bool value) {
  _unlocked = value;
  if (item == nullptr) {
    return;
  }
  if (value) {
    item->NormalMode();
  } else {
    item->LockedMode();
  }
}

void CrystalShopCommodityElement::UpdateIcon() {
  // For an unlocked element this sets NORMAL mode even on a row that was offering an advert; the
  // UpdatePrice that ends UpdateAll brings the advert back.
  SetUnlocked(elementDataManager->IsUnlocked(elementId));
  if (item == nullptr || item->icon == nullptr) {
    return;
  }
  const ElementDataItem* data = elementDataManager->GetElementData(elementId);
  // Being discovered is asked apart from being unlocked, so a row that is still locked can show
  // the real picture.
  if (data != nullptr && elementDataManager->IsDiscovered(elementId)) {
    item->icon->sprite = sprites->Get(data->sprite);
  } else {
    item->icon->sprite = item->unknownSprite;
  }
}

void CrystalShopCommodityElement::UpdateLabel() {
  if (item == nullptr || item->label == nullptr) {
    return;
  }
  const ElementDataItem* data = elementDataManager->GetElementData(elementId);
  if (data != nullptr && elementDataManager->IsDiscovered(elementId)) {
    item->label->SetText(localization != nullptr ? localization->Get(data->key) : data->key);
  } else {
    item->label->SetText("???");
  }
}

bool CrystalShopCommodityElement::Affordable() const {
  const CrystalPrice price = crystalShop->GetElementPrice(elementId);
  // An infinite or NaN price is turned down here, before the balance is asked.
  return std::isfinite(price.value) && resourceManager->CanAfford(price);
}

void CrystalShopCommodityElement::UpdatePrice() {
  if (!_unlocked || item == nullptr) {
    return;
  }
  const int32_t best = elementDataManager->GetMaxUnlocked(elementId.type);
  // A scene without advertising never offers the element for a video: it stays for sale.
  if (adProvider != nullptr && best - kAdOffset == elementId.index &&
      elementId.index >= kFirstAdIndex && crystalShop->ElementForAdAllowed()) {
    item->AdMode();
    return;
  }
  item->NormalMode();
  const CrystalPrice price = crystalShop->GetElementPrice(elementId);
  if (item->priceLabel != nullptr) {
    // Balances change every frame of an income sweep and prices seldom: the text is rebuilt
    // only for a new price or when something else wrote over the label.
    if (!(price.value == shownPrice_) || item->priceLabel->text() != shownText_) {
      shownText_ = DoubleExtension::ToShortenedString(price.value);
      shownPrice_ = price.value;
      item->priceLabel->SetText(shownText_);
    }
    // Set on each pass, outside the test above, because a balance can change what is affordable
    // while the price stays the same.
    item->priceLabel->color = Affordable() ? item->availableColor : item->unavailableColor;
  }
  if (item->priceIcon != nullptr) {
    item->priceIcon->sprite = sprites->Get(resourceManager->GetResourceIcon(price.type));
  }
}

void CrystalShopCommodityElement::OnBalanceChanged() {
  if (frameEnd_ != nullptr) {
    RunAtFrameEnd(*frameEnd_);
  } else {
    UpdatePrice();
  }
}

// For index 2 the rank shown is 6: the element is sold from best index 5, whose badge reads 6. The
// index is widened to 64 bits before the addition, so a large one cannot overflow.
std::string CrystalShopCommodityElement::LockedReason() const {
  if (_unlocked || item == nullptr) {
    return {};
  }
  // Sold once the family's best index is three above this one; badges count ranks from 1.
  const std::string rank = std::to_string(static_cast<int64_t>(elementId.index) + 4);
  return localization != nullptr ? localization->Get("shop_at_rank") + " " + rank : rank;
}

bool CrystalShopCommodityElement::IsInAdMode() const {
  return item != nullptr && item->mode == ShopElementMode::FOR_AD;
}

void CrystalShopCommodityElement::Buy() {
  if (!_unlocked || item == nullptr) {
    return;
  }
  if (item->mode == ShopElementMode::FOR_AD) {
    ShowAd();
  } else if (item->mode == ShopElementMode::NORMAL) {
    // Asked afresh, since the price colour may trail the balance until the end of the frame.
    if (!crystalShop->CanPayFor(elementId)) {
      item->Refuse();
      return;
    }
    crystalShop->BuyElement(elementId);
    UpdatePrice();
  }
}

void CrystalShopCommodityElement::ShowAd() {
  // UpdatePrice offers the advert without asking whether a video is loaded, so that is tested
  // here, and a tap without one does nothing.
  if (adProvider == nullptr || !adProvider->IsRewardedVideoLoaded()) {
    return;
  }
  // Comes before the video, so that none is watched for an element with no cell to go to.
  if (!fieldData->HasFreeCell()) {
    eventManager->TriggerEvent(GameEvent::NO_MORE_SPACE);
    return;
  }
  adProvider->ShowRewardedVideo(Placements::CRYSTAL_SHOP_COMMODITY_ELEMENT,
                                [this, alive = std::weak_ptr<int>(lifetime_)] {
                                  if (!alive.expired()) {
                                    OnAdSuccess();
                                  }
                                });
}

void CrystalShopCommodityElement::OnAdSuccess() {
  // Closed before UpdatePrice, which reads the cooldown to decide whether the row still offers an
  // advert. If Destroy has already run, UpdatePrice returns early for want of a row, and the
  // element is still given.
  crystalShop->SetElementForAdAllowed(false);
  UpdatePrice();
  gameManager->NewElement(elementId, BoxType::BOX);
}

}  // namespace game
