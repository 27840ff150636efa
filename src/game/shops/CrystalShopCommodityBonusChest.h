#pragma once

#include "game/shops/CrystalShopAdvertCommodity.h"

namespace game {

class AnalyticsManager;
class ElementDataManager;
class FieldData;
class GameManager;

// The crystal shop's bonus chest: free the first time, afterwards behind a forced interstitial,
// and only while the shared advertising cooldown is open. A chest arrives on a random free cell
// and the stored count of chests rises (CRYSTAL_SHOP_BONUS_CHEST_PURCHASED).
class CrystalShopCommodityBonusChest : public CrystalShopAdvertCommodity {
 public:
  // Seconds, in real time, during which a second tap after an interstitial request is ignored.
  static constexpr float kWaitToBuy = 1.0f;
  // Both families must have reached beyond this index before the chest is offered for adverts.
  static constexpr int32_t kMinBestIndex = 3;

  CrystalShopCommodityBonusChest();
  ~CrystalShopCommodityBonusChest() override;

  void Inject(engine::Container& c) override;

  void Init(CrystalShopItem& item) override;
  // No free cell: NO_MORE_SPACE and nothing else. Never bought: Give. Otherwise, when an
  // interstitial is loaded and no request is under way, a forced interstitial whose dismissal
  // gives the chest.
  void Buy() override;
  Kind kind() const override { return Kind::BonusChest; }
  // Closes the cooldown, puts a bonus chest on a free cell and counts it. A field that filled up
  // meanwhile gets nothing and counts nothing (the game manager raises NO_MORE_SPACE): false.
  bool Give();

  // Injected, required but for analyticsManager: never null once injected.
  GameManager* gameManager = nullptr;
  FieldData* fieldData = nullptr;
  ElementDataManager* elementDataManager = nullptr;
  AnalyticsManager* analyticsManager = nullptr;  // optional: a build without analytics binds none
  // 1 for one second after an interstitial was asked for, else 0.
  double waitToBuy = 0.0;

 protected:
  // Both families are past index 3.
  bool OfferedForAd() const override;
  // "At rank 5": both families must pass kMinBestIndex.
  std::string NotOfferedReason() const override;
};

}  // namespace game
