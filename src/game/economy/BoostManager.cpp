/*
 * Holds two multipliers and a time warp, and announces changes through the event bus. Activating a
 * temporary multiplier starts a tween that keeps writing the seconds left into multiplierTimer;
 * its completion runs OnCountdownEnd, which takes the temporary part back to 0.
 */
#include "game/economy/BoostManager.h"

#include <algorithm>
#include <limits>

#include "engine/tween/TweenManager.h"
#include "game/core/EventManager.h"

namespace game {

BoostManager::BoostManager(EventManager& eventManager, engine::TweenManager& tweens)
    : eventManager(&eventManager), tweens(&tweens) {
  SetConstantMultiplier(0);
}

BoostManager::~BoostManager() {
  countdown.Kill();
}

void BoostManager::SetConstantMultiplier(int32_t value) {
  constantMultiplier = value;
  eventManager->TriggerEvent(GameEvent::MULTIPLIER_CHANGED);
}

void BoostManager::SetTemporaryMultiplier(int32_t value) {
  temporaryMultiplier = value;
  eventManager->TriggerEvent(GameEvent::MULTIPLIER_CHANGED);
}

int32_t BoostManager::TotalMultiplier() const {
  // Summed wide: two large stored values must not wrap around to a small or negative total.
  const int64_t total = int64_t{constantMultiplier} + int64_t{temporaryMultiplier};
  // With 0 and 0 the sum 0 becomes 1, so a payment is never multiplied away; 2147483647 plus 5
  // stays at 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(total, 1, std::numeric_limits<int32_t>::max()));
}

void BoostManager::ActivateTemporaryMultiplier(int32_t value, float time) {
  // Set before either event is raised, so a listener that reads MultiplierTimer gets the new time
  // and not the rest of an earlier one.
  multiplierTimer = time;
  SetTemporaryMultiplier(value);
  // Killed without completing: the earlier countdown must not end the new multiplier.
  countdown.Kill();
  eventManager->TriggerEvent(GameEvent::TEMPORARY_MULTIPLIER_ACTIVATED);
  countdown = tweens
                  ->To([this] { return multiplierTimer; }, [this](float v) { multiplierTimer = v; },
                       0.0f, time)
                  .SetEase(engine::Ease::Linear)
                  .SetLink(lifetime)
                  .OnComplete([this] { OnCountdownEnd(); });
}

void BoostManager::OnCountdownEnd() {
  // Cleared before the event below, so its listeners already read a temporary multiplier of 0.
  SetTemporaryMultiplier(0);
  eventManager->TriggerEvent(GameEvent::TEMPORARY_MULTIPLIER_DEACTIVTED);
}

void BoostManager::StartTimeWarp(double time) {
  timeWarp = time;
  eventManager->TriggerEvent(GameEvent::START_TIME_WARP);
}

}  // namespace game
