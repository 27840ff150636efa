#pragma once

#include "game/shops/CrystalShopAdvertCommodity.h"

namespace game {

class BoostManager;

// The crystal shop's temporary income boost: ×3 for 180 seconds, free the first time, afterwards
// for a rewarded video while no temporary multiplier runs and the shared cooldown is open.
class CrystalShopCommodityMultiplierBoost : public CrystalShopAdvertCommodity {
 public:
  static constexpr int32_t kMultiplier = 3;
  static constexpr float kSeconds = 180.0f;

  CrystalShopCommodityMultiplierBoost();
  ~CrystalShopCommodityMultiplierBoost() override;

  void Inject(engine::Container& c) override;

  void Init(CrystalShopItem& item) override;
  // Never bought: Give. Otherwise a rewarded video whose reward is Give; without a ready
  // advert nothing is granted.
  void Buy() override;
  Kind kind() const override { return Kind::MultiplierBoost; }
  // Closes the cooldown, starts ×3 for 180 s and counts the boost.
  void Give();

  // Injected, required: never null once injected.
  BoostManager* boostManager = nullptr;

 protected:
  // No temporary multiplier runs.
  bool OfferedForAd() const override;
  // "Active": a boost is running already.
  std::string NotOfferedReason() const override;
};

}  // namespace game
