#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"
#include "game/shops/ICrystalShopCommodity.h"

namespace engine {
class App;
class Localization;
class SpriteLibrary;
}  // namespace engine

class Commodity;
class AnalyticsManager;
class CommodityCatalog;
class CrystalShop;
class ElementDataManager;
class FieldData;
class GameManager;
class SaveLoad;
class ShopAdverts;
struct GameConfig;

// The crystal shop's bonus chest: free the first time, afterwards behind a forced interstitial,
// and only while the shared advertising cooldown is open. A chest arrives on a random free cell
// and the stored count of chests rises (CRYSTAL_SHOP_BONUS_CHEST_PURCHASED).
class CrystalShopCommodityBonusChest : public ICrystalShopCommodity, public engine::Injectable {
 public:
  // Seconds, in real time, during which a second tap after an interstitial request is ignored.
  static constexpr float kWaitToBuy = 1.0f;
  // Both families must have reached beyond this index before the chest is offered for adverts.
  static constexpr int32_t kMinBestIndex = 3;

  CrystalShopCommodityBonusChest();
  ~CrystalShopCommodityBonusChest() override;

  void Inject(engine::Container& c) override;

  void Init(CrystalShopItem& item) override;
  void Destroy() override;
  // No free cell: NO_MORE_SPACE and nothing else. Never bought: Give. Otherwise, when an
  // interstitial is loaded and no request is under way, a forced interstitial whose dismissal
  // gives the chest.
  void Buy() override;
  // FREE until bought once; then FOR_AD while a video is loaded, both families are past index 3
  // and the cooldown is open; else LOCKED.
  void UpdatePrice() override;
  bool IsInAdMode() const override;
  Kind kind() const override { return Kind::BonusChest; }
  // Closes the cooldown, puts a bonus chest on a free cell and counts it. A field that filled up
  // meanwhile gets nothing and counts nothing (the game manager raises NO_MORE_SPACE): false.
  bool Give();

  // The stored count, negative values read as 0.
  int32_t Purchases() const;

  CrystalShopItem* shopItem = nullptr;
  // Injected, required but for adProvider and analyticsManager: never null once injected.
  GameConfig* config = nullptr;
  GameManager* gameManager = nullptr;
  FieldData* fieldData = nullptr;
  EventManager* eventManager = nullptr;
  ElementDataManager* elementDataManager = nullptr;
  SaveLoad* saveLoad = nullptr;
  ShopAdverts* adProvider = nullptr;             // optional: a build without adverts binds none
  AnalyticsManager* analyticsManager = nullptr;  // optional: a build without analytics binds none
  CrystalShop* crystalShop = nullptr;
  CommodityCatalog* commodities = nullptr;
  engine::SpriteLibrary* sprites = nullptr;
  engine::App* app = nullptr;
  // 1 for one second after an interstitial was asked for, else 0.
  double waitToBuy = 0.0;

 private:
  ScopedListener listeners_[8]{};
  // Ties the delayed reset and the advert's callback to this commodity.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
