#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/field/ElementType.h"
#include "game/shops/ShopElementMode.h"
#include "game/ui/RefusedTap.h"

namespace engine {
class Button;
class Container;
class GameObject;
class Image;
class SpriteLibrary;
class Text;
}  // namespace engine

namespace game {

class AudioManager;
class Commodity;
class ICrystalShopCommodity;

// One row of the crystal shop dialog: a picture, a name, a price with its currency icon (or an
// advert or lock mark) and a button. The row shows what its commodity decides; the commodity is
// owned by the row and lives exactly as long as it. The references are the row's own children,
// set by whoever builds the row.
class CrystalShopItem : public engine::Component {
 public:
  static constexpr double kReasonCheckInterval = 0.25;  // real seconds

  engine::Image* background = nullptr;
  engine::Text* label = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* priceLabel = nullptr;
  engine::Image* priceIcon = nullptr;
  engine::GameObject* adIcon = nullptr;
  engine::GameObject* lockedIcon = nullptr;
  // Optional: what a LOCKED row waits for (its commodity's LockedReason), beside the lock; the
  // lock stands alone while there is nothing to say.
  engine::Text* lockedLabel = nullptr;
  // The lock's two places in its tag: alone in the middle, or at the side of the reason.
  engine::Vector2 lockAlone{};
  engine::Vector2 lockBesideReason{};
  engine::Button* button = nullptr;
  // The element an element row sells.
  ElementId elementId{};
  // The picture of an element the player has not reached yet.
  std::shared_ptr<const engine::Sprite> unknownSprite{};
  engine::Color availableColor = engine::Color::Hex(0x3FBF3F);
  engine::Color unavailableColor = engine::Color::Hex(0xE0483C);
  ShopElementMode mode = ShopElementMode::LOCKED;
  std::unique_ptr<ICrystalShopCommodity> commodity{};
  // Marked by the shop tutorial's GetAvailableItem; such a row keeps its button when the others
  // are switched off.
  bool tutorialMode = false;
  bool isInited = false;

  // Injected; optional: a scene without sound answers a refused tap without its click.
  AudioManager* audioManager = nullptr;

  CrystalShopItem();
  ~CrystalShopItem() override;

  void Inject(engine::Container& c) override;
  // Initialises the commodity and binds the button to its Buy.
  void Start() override;
  // While LOCKED, keeps the reason current (a cooldown counts down) a few times a second.
  void Update() override;
  // Reads the commodity's LockedReason now and shows it.
  void RefreshLockedReason();
  void OnDestroy() override { Destroy(); }
  // Ends the commodity's subscriptions; safe to call more than once.
  void Destroy();

  // The button is disabled and only the lock shows.
  void LockedMode();
  // Tappable, with the advert mark in place of the price.
  void AdMode();
  // Tappable, the price label reads "free" across the place of the price icon.
  void FreeMode();
  // Tappable, the price and its icon show.
  void NormalMode();

  // A tap the player cannot pay for: the row shakes and its price shows red (RefusedTap).
  void Refuse();
  const RefusedTap& refused() const { return refused_; }

  // The advert goods' look: the commodity's icon in the row's picture frame and its localised
  // title.
  // Nothing for a missing commodity.
  void ShowCommodity(const Commodity* shown, engine::SpriteLibrary* sprites);

 private:
  void SetActive(engine::GameObject* object, bool active);
  bool destroyed_ = false;
  double nextReasonCheck_ = 0.0;  // real time
  RefusedTap refused_{};
};

}  // namespace game
