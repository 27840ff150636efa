#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"
#include "game/shops/CommodityType.h"
#include "game/shops/ICrystalShopCommodity.h"

namespace engine {
class App;
class SpriteLibrary;
}  // namespace engine

namespace game {

class CommodityCatalog;
class CrystalShop;
class SaveLoad;
class ShopAdverts;
struct GameConfig;

// A crystal-shop good paid for with an advert: free while its stored count is 0, afterwards
// FOR_AD only while a rewarded video is loaded, the shared element-for-ad cooldown is open and
// the good's own condition holds, else LOCKED. The goods differ in that condition, the advert
// they show and what they give, so those stay theirs.
class CrystalShopAdvertCommodity : public ICrystalShopCommodity, public engine::Injectable {
 public:
  void Inject(engine::Container& c) override;

  void Destroy() override;
  void UpdatePrice() override;
  bool IsInAdMode() const override;
  // The good's own condition (NotOfferedReason), else the cooldown's time left ("04:59"), else
  // that no video is to be had.
  std::string LockedReason() const override;

  // A time left as the row shows it: minutes and seconds, rounded up ("04:59", "00:01").
  static std::string TimeLeftText(double seconds);

  // The stored count, negative values read as 0.
  int32_t Purchases() const;

  CrystalShopItem* shopItem = nullptr;
  // Injected, required but for adProvider: never null once injected.
  GameConfig* config = nullptr;
  EventManager* eventManager = nullptr;
  SaveLoad* saveLoad = nullptr;
  ShopAdverts* adProvider = nullptr;  // optional: a build without adverts binds none
  CrystalShop* crystalShop = nullptr;
  CommodityCatalog* commodities = nullptr;
  engine::SpriteLibrary* sprites = nullptr;
  engine::App* app = nullptr;

 protected:
  // The good's catalogue entry, the stored count it reads and the shop's slot that points at it
  // while its row is shown.
  CrystalShopAdvertCommodity(CommodityType type, int32_t (SaveLoad::*storedPurchases)() const,
                             ICrystalShopCommodity* CrystalShop::*slot);
  ~CrystalShopAdvertCommodity() override = default;

  // Shows the good on item, recomputes the mode on each of events and takes the shop's slot.
  void Open(CrystalShopItem& item, std::span<const GameEvent> events);
  // Beyond the video and the cooldown, what the good needs before it is offered for an advert.
  virtual bool OfferedForAd() const = 0;
  // That need in the player's words, shown on the locked row while it is not met.
  virtual std::string NotOfferedReason() const = 0;

  // Ties delayed calls and advert callbacks to this good.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);

 private:
  static constexpr size_t kMaxEvents = 8;

  const CommodityType type_;
  int32_t (SaveLoad::*const storedPurchases_)() const;
  ICrystalShopCommodity* CrystalShop::*const slot_;
  ScopedListener listeners_[kMaxEvents]{};
};

}  // namespace game
