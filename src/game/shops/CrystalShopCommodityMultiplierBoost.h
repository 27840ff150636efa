#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"
#include "game/shops/ICrystalShopCommodity.h"

namespace engine {
class App;
class SpriteLibrary;
}  // namespace engine

class BoostManager;
class CommodityCatalog;
class CrystalShop;
class SaveLoad;
class ShopAdverts;
struct GameConfig;

// The crystal shop's temporary income boost: ×3 for 180 seconds, free the first time, afterwards
// for a rewarded video while no temporary multiplier runs and the shared cooldown is open.
class CrystalShopCommodityMultiplierBoost : public ICrystalShopCommodity,
                                            public engine::Injectable {
 public:
  static constexpr int32_t kMultiplier = 3;
  static constexpr float kSeconds = 180.0f;

  CrystalShopCommodityMultiplierBoost();
  ~CrystalShopCommodityMultiplierBoost() override;

  void Inject(engine::Container& c) override;

  void Init(CrystalShopItem& item) override;
  void Destroy() override;
  // Never bought: Give. Otherwise a rewarded video whose reward is Give; without a ready
  // advert nothing is granted.
  void Buy() override;
  void UpdatePrice() override;
  bool IsInAdMode() const override;
  Kind kind() const override { return Kind::MultiplierBoost; }
  // Closes the cooldown, starts ×3 for 180 s and counts the boost.
  void Give();

  // The stored count, negative values read as 0.
  int32_t Purchases() const;

  CrystalShopItem* shopItem = nullptr;
  // Injected, required but for adProvider: never null once injected.
  GameConfig* config = nullptr;
  EventManager* eventManager = nullptr;
  SaveLoad* saveLoad = nullptr;
  BoostManager* boostManager = nullptr;
  ShopAdverts* adProvider = nullptr;  // optional: a build without adverts binds none
  CrystalShop* crystalShop = nullptr;
  CommodityCatalog* commodities = nullptr;
  engine::SpriteLibrary* sprites = nullptr;
  engine::App* app = nullptr;

 private:
  ScopedListener listeners_[6]{};
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
