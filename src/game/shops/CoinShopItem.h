#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/core/EventManager.h"
#include "game/ui/RefusedTap.h"

namespace engine {
class Button;
class Image;
class SpriteLibrary;
class Text;
}  // namespace engine

namespace game {

class AudioManager;
class CoinsManager;
class CoinShop;
class Commodity;
class MessageBoxCoinShop;

// One row of the coin shop: the good's icon, title, description and price in coins, and a buy
// button that looks enabled while the balance covers the price (it stays tappable either way;
// a refused purchase changes nothing and the dialog stays open).
class CoinShopItem : public engine::Component {
 public:
  // Set by the dialog that builds the row.
  engine::Image* icon = nullptr;
  engine::Text* titleLabel = nullptr;
  engine::Text* desctiptionLabel = nullptr;
  engine::Button* buyButton = nullptr;
  engine::Image* buyButtonImage = nullptr;
  engine::Text* priceLabel = nullptr;
  const Commodity* commodity = nullptr;
  std::shared_ptr<const engine::Sprite> enabledSprite{};
  std::shared_ptr<const engine::Sprite> disabledSprite{};
  // The two looks' tints, for art whose two sprites read alike.
  engine::Color enabledColor = engine::Color::White();
  engine::Color disabledColor = engine::Color::White();
  // Injected, required (the game scene binds them all): never null once injected.
  CoinShop* coinShop = nullptr;
  EventManager* eventManager = nullptr;
  CoinsManager* coinsManager = nullptr;
  engine::SpriteLibrary* sprites = nullptr;
  MessageBoxCoinShop* messageBoxCoinShop = nullptr;
  AudioManager* audioManager = nullptr;  // injected; optional: no click without sound

  void Inject(engine::Container& c) override;
  // The first time with a commodity: fills the row and starts following the balance. A row
  // built from a template is enabled before the dialog gives it its good, so Start tries again.
  void OnEnable() override { Fill(); }
  void Start() override { Fill(); }

  // Bound to the buy button: the shop's Buy with multiplier 1. A refused purchase (too few
  // coins) shakes the row and shows its price red (RefusedTap).
  void Buy();
  const RefusedTap& refused() const { return refused_; }
  // enabledSprite (and enabledColor) when the balance covers the price, else disabledSprite.
  void UpdateButton();
  bool Affordable() const;

  // A whole price without decimals (8, not 8.0), otherwise its shortest exact form.
  static std::string PriceText(float price);

 private:
  void Fill();

  bool filled_ = false;
  RefusedTap refused_{};
  ScopedListener coins_{};
};

}  // namespace game
