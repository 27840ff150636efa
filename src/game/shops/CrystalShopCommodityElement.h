#pragma once

#include <limits>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameEndQueue.h"
#include "game/core/EventManager.h"
#include "game/field/ElementType.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/ICrystalShopCommodity.h"

namespace engine {
class Localization;
class SpriteLibrary;
}  // namespace engine

namespace game {

class ElementDataManager;
class FieldData;
class GameManager;
class ResourceManager;
class ShopAdverts;

// The crystal-shop good that sells one element (index 1 and up) for the other family's crystals,
// or, for the one element of a family four ranks below its best (once that best is at index 6),
// for a rewarded video while the shared advertising cooldown is open (never in a scene without
// advertising).
//
// Made with the element it sells, then injected; its row calls Init. From Init until Destroy it
// follows new unlocks (picture, name), balance changes and the cooldown (mode and price). A
// balance changes with every payout, many times a frame: the price follows it once, at the end
// of the frame.
class CrystalShopCommodityElement : public ICrystalShopCommodity,
                                    public ElementCommodity,
                                    public engine::Injectable,
                                    private engine::FrameEndTask {
 public:
  // The family's best index minus this is the element offered for an advert.
  static constexpr int32_t kAdOffset = 4;
  // The lowest index ever offered for an advert.
  static constexpr int32_t kFirstAdIndex = 2;

  explicit CrystalShopCommodityElement(ElementId elementId) : elementId(elementId) {}
  ~CrystalShopCommodityElement() override;

  void Inject(engine::Container& c) override;

  void Init(CrystalShopItem& item) override;
  void Destroy() override;
  // Locked: nothing. For an advert: ShowAd. Otherwise the shop's BuyElement, then UpdatePrice.
  void Buy() override;
  void UpdatePrice() override;
  bool IsInAdMode() const override;
  // "At rank n" while the family's best is too low to sell this element.
  std::string LockedReason() const override;
  Kind kind() const override { return Kind::Element; }
  ElementId GetElementId() const override { return elementId; }

  // Picture, name and price.
  void UpdateAll();
  // Unlocked from the catalogue; the element's picture once discovered, else the unknown one.
  void UpdateIcon();
  // The element's localised name once discovered, else "???".
  void UpdateLabel();
  // Asks for a rewarded video when one is loaded and a cell is free (else NO_MORE_SPACE).
  void ShowAd();
  // The video's reward: closes the cooldown and gives the element boxed, without payment,
  // purchase count, experience or ELEMENT_PURCHASED.
  void OnAdSuccess();

  bool Unlocked() const { return _unlocked; }
  // true puts the row in NORMAL mode, false in LOCKED.
  void SetUnlocked(bool value);

  // The current price can be paid now (an infinite price never can).
  bool Affordable() const;

  ElementId elementId{};
  CrystalShopItem* item = nullptr;
  // Injected, required but for adProvider: never null once injected.
  GameManager* gameManager = nullptr;
  EventManager* eventManager = nullptr;
  CrystalShop* crystalShop = nullptr;
  ResourceManager* resourceManager = nullptr;
  ElementDataManager* elementDataManager = nullptr;
  ShopAdverts* adProvider = nullptr;  // optional: a build without adverts binds none
  FieldData* fieldData = nullptr;
  engine::SpriteLibrary* sprites = nullptr;
  engine::Localization* localization = nullptr;

 private:
  // A balance changed: the price is brought up to date at the end of the frame.
  void OnBalanceChanged();
  void OnFrameEnd() override { UpdatePrice(); }
  // From the shop, once a frame in which a balance changed.
  void BalancesChanged() override { UpdatePrice(); }

  engine::FrameEndQueue* frameEnd_ = nullptr;  // the scene's app's; null outside a scene
  // The price last written on the row's label, and its text.
  double shownPrice_ = std::numeric_limits<double>::quiet_NaN();
  std::string shownText_{};
  bool _unlocked = false;
  bool registered_ = false;
  ScopedListener listeners_[4]{};
  // The advert's success callback may come after the row went; it checks this first.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace game
