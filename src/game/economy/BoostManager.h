#pragma once

#include <cstdint>
#include <memory>

#include "engine/tween/TweenHandle.h"

namespace engine {
class TweenManager;
}

namespace game {

class EventManager;

// The income boosts, one per game scene, made by the container: a permanent multiplier bought
// with coins (stored), a temporary multiplier with a countdown in game time (not stored), and
// time warps that pay seconds of base income at once. The two multipliers add up to the total
// that scales every income payment and the level-up crystal reward.
class BoostManager {
 public:
  // Sets the permanent multiplier to 0 (raising MULTIPLIER_CHANGED, which nothing stores yet:
  // the save code is made after this manager); loading then sets the stored value.
  BoostManager(EventManager& eventManager, engine::TweenManager& tweens);
  // Stops a running countdown, so it never calls back into a gone manager.
  ~BoostManager();
  BoostManager(const BoostManager&) = delete;
  BoostManager& operator=(const BoostManager&) = delete;

  int32_t ConstantMultiplier() const { return constantMultiplier; }
  // Raises MULTIPLIER_CHANGED, on which the permanent multiplier is stored.
  void SetConstantMultiplier(int32_t value);
  int32_t TemporaryMultiplier() const { return temporaryMultiplier; }
  // Raises MULTIPLIER_CHANGED.
  void SetTemporaryMultiplier(int32_t value);
  // Permanent plus temporary, held to [1, 2147483647]: no multiplier at all gives 1.
  int32_t TotalMultiplier() const;
  // Seconds left of the temporary multiplier.
  float MultiplierTimer() const { return multiplierTimer; }

  // Starts a temporary multiplier of value for time seconds of game time: MULTIPLIER_CHANGED,
  // then TEMPORARY_MULTIPLIER_ACTIVATED. A countdown still running from an earlier activation is
  // stopped first, so only the new one ends the multiplier. When the countdown ends the
  // temporary multiplier becomes 0 (MULTIPLIER_CHANGED), then TEMPORARY_MULTIPLIER_DEACTIVTED.
  void ActivateTemporaryMultiplier(int32_t value, float time);

  double TimeWarp() const { return timeWarp; }
  // Only sets the value.
  void SetTimeWarp(double value) { timeWarp = value; }
  // Sets the time warp to time seconds and raises START_TIME_WARP, on which the time-warp dialog
  // pays base income per second × time of each family.
  void StartTimeWarp(double time);

 private:
  void OnCountdownEnd();

  EventManager* eventManager = nullptr;
  engine::TweenManager* tweens = nullptr;
  double timeWarp = 0.0;
  int32_t constantMultiplier = 0;
  int32_t temporaryMultiplier = 0;
  float multiplierTimer = 0.0f;
  engine::TweenHandle countdown{};
  // Ties the countdown to this manager, so it never runs after it.
  std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace game
