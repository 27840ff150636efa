/*
 * Fills one shop row from its commodity and keeps the buy button's look in step with the coin
 * balance. Inject has to run first, because Fill uses the sprite library and the event manager it
 * stores. A tap goes through Buy to the coin shop, and a refusal comes back as the row's
 * RefusedTap.
 */
#include "game/shops/CoinShopItem.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/services/AudioManager.h"
#include "game/shops/CoinShop.h"
#include "game/shops/Commodity.h"

namespace game {

void CoinShopItem::Inject(engine::Container& c) {
  coinShop = &c.Get<CoinShop>();
  eventManager = &c.Get<EventManager>();
  coinsManager = &c.Get<CoinsManager>();
  sprites = &c.Get<engine::SpriteLibrary>();
  audioManager = c.Resolve<AudioManager>();
}

std::string CoinShopItem::PriceText(float price) {
  return engine::number_text::Shortest(price);
}

void CoinShopItem::Fill() {
  // Both OnEnable and Start come here; without filled_ the second call would add another click
  // listener, and one tap would buy twice.
  if (filled_ || commodity == nullptr) {
    return;
  }
  filled_ = true;
  const engine::Localization& texts = app().localization();
  if (icon != nullptr) {
    icon->sprite = sprites->Get(commodity->icon);
  }
  if (titleLabel != nullptr) {
    titleLabel->SetText(texts.Get(commodity->title_key));
  }
  if (desctiptionLabel != nullptr) {
    desctiptionLabel->SetText(texts.Get(commodity->description_key));
  }
  if (priceLabel != nullptr) {
    priceLabel->SetText(PriceText(commodity->price));
  }
  if (buyButton != nullptr) {
    buyButton->onClick.AddListener([this] { Buy(); });
  }
  // Called by hand once, since the listener made next only hears later changes of the balance.
  UpdateButton();
  coins_ = ScopedListener(*eventManager, GameEvent::COINS_VALUE_CHANGED, this,
                          &CoinShopItem::UpdateButton);
}

bool CoinShopItem::Affordable() const {
  // The float price is widened to the balance's double, and a balance equal to the price is
  // enough.
  return commodity != nullptr && coinsManager->Coins() >= static_cast<double>(commodity->price);
}

void CoinShopItem::UpdateButton() {
  if (buyButtonImage != nullptr) {
    const bool affordable = Affordable();
    buyButtonImage->sprite = affordable ? enabledSprite : disabledSprite;
    buyButtonImage->color = affordable ? enabledColor : disabledColor;
  }
}

void CoinShopItem::Buy() {
  // A row without a commodity ignores the tap: it neither buys nor plays a refusal.
  if (commodity != nullptr && !coinShop->Buy(*commodity, 1)) {
    refused_.Play(gameObject(), priceLabel, audioManager);
  }
}

}  // namespace game
