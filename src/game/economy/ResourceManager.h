#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameEndQueue.h"
#include "game/economy/CrystalPrice.h"
#include "game/economy/Resource.h"
#include "game/field/ElementType.h"

namespace game {

class EventManager;
class FieldData;
class SaveLoad;

// The crystal balances, one Resource per element family, and the only place they change. Also
// counts the crystals earned while the game was closed. A scene component; its records are set
// in the scene.
class ResourceManager : public engine::Component, private engine::FrameEndTask {
 public:
  // Set in the scene: one record per ElementType. Their order is the order in which offline
  // earnings are counted and balances are loaded.
  std::vector<std::unique_ptr<Resource>> resources{};

  void Inject(engine::Container& container) override;
  // Indexes the records by family and chains the store of each balance onto its OnChange: the
  // stored text of a balance is rebuilt once at the end of every frame in which it changed (the
  // store and the commit always see the frame's last value), not at every payout.
  void Awake() override;

  double GetResourceValue(ElementType type) const { return Get(type).value(); }
  const std::string& GetResourceIcon(ElementType type) const { return Get(type).icon; }
  double GetResourceEarningsValue(ElementType type) const { return Get(type).offlineEarnings; }
  // Replaces the family's earnings on offer (an offer an earlier run made and the player never
  // took is offered again with what the new time away earned).
  void SetResourceEarningsValue(ElementType type, double value) {
    Get(type).offlineEarnings = value;
  }
  // For displays that follow one balance.
  ChangeDelegate& GetResourceChangeDelegate(ElementType type) { return Get(type).OnChange; }

  // The balance of price.type is at least price.value.
  bool CanAfford(const CrystalPrice& price) const {
    return GetResourceValue(price.type) >= price.value;
  }
  // Adds value (no check of sign or size), runs OnChange, then raises RESOURCE_VALUE_CHANGED.
  void AddResourceValue(ElementType type, double value);
  // False, and nothing changes or is raised, when subtractedValue is more than the balance.
  // Otherwise subtracts, runs OnChange, raises RESOURCE_VALUE_CHANGED and returns true.
  bool SubtractResourceValue(ElementType type, double subtractedValue);
  // As above, then raises RESOURCE_VALUE_CHANGED once more whatever the outcome: a payment
  // raises it twice, a refused one once.
  bool SubtractResourceValue(const CrystalPrice& price);
  // Replaces the balance (OnChange runs, so it is stored) and raises nothing. For loading.
  void SetResourceValue(ElementType type, double value) { Get(type).SetValue(value); }

  // Counts every family's offlineEarnings for time seconds away: each minute pays 30 seconds of
  // base income, plus 30 seconds for having been away, up to 120 × 30 seconds (one hour of
  // income, reached after 119 minutes). Boosts do not apply.
  void CountOfflineEarnings(double time);
  // Adds each record's offlineEarnings to its balance (stored, no bus event), then clears it.
  void ApplyOfflineEarnings();

  // The minutes factor of CountOfflineEarnings: time / 60 + 1 in double, then in single
  // precision held to at most 120, widened back.
  static double OfflineMinutesFactor(double time);
  // Whether a time away reaches the cap of that factor, so a longer one pays no more.
  static bool OfflineCapped(double time);

  // The seconds away the last count was for, so the dialog can say how long the player was
  // gone; 0 before any count and after ForgetOfflineTime (an offer made in an earlier run, whose
  // time away this run does not know).
  double offlineTime() const { return offlineTime_; }
  void ForgetOfflineTime() { offlineTime_ = 0.0; }

 private:
  Resource& Get(ElementType type) const;
  void OnFrameEnd() override;

  std::array<Resource*, kElementTypeCount> hashedResources{};
  std::array<bool, kElementTypeCount> unsaved_{};  // changed since its text was last stored
  // Injected. The store and the bus are required in both scenes. The field is required in the
  // game scene and absent in the main menu, which has none and counts no offline earnings.
  SaveLoad* saveLoad = nullptr;
  EventManager* eventManager = nullptr;
  FieldData* fieldData = nullptr;
  double offlineTime_ = 0.0;
};

}  // namespace game
