/*
 * Keeps one crystal balance per element family and finds it through an array indexed by the
 * ElementType value. Awake must fill that array before any balance is read or changed. Each
 * balance change marks its family as unsaved and asks for a run at the end of the frame, where
 * OnFrameEnd stores the marked families. Offline earnings take two steps: CountOfflineEarnings
 * puts an offer in each record, and ApplyOfflineEarnings pays it.
 */
#include "game/economy/ResourceManager.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/App.h"
#include "engine/di/Container.h"
#include "game/core/EventManager.h"
#include "game/core/GameSceneKinds.h"
#include "game/core/MyDebug.h"
#include "game/field/FieldData.h"
#include "game/persistence/SaveLoad.h"

namespace game {

namespace {

const char* FamilyName(ElementType type) {
  return type == ElementType::Inanimate ? "Inanimate" : "Life";
}

}  // namespace

void ResourceManager::Inject(engine::Container& container) {
  eventManager = &container.Get<EventManager>();
  fieldData = GameSceneKind<FieldData>(container);
  saveLoad = &container.Get<SaveLoad>();
}

void ResourceManager::Awake() {
  // Emptied first, since the assert below takes a filled slot for a duplicate family.
  hashedResources.fill(nullptr);
  for (const auto& record : resources) {
    assert(record && "a resource record is missing");
    const auto slot = static_cast<size_t>(record->type);
    assert(slot < hashedResources.size() && hashedResources[slot] == nullptr &&
           "each family has exactly one resource record");
    hashedResources[slot] = record.get();
    // Capturing this works because the component owns the records, and with them their handlers.
    // The flag decides what gets stored, so several changes in one frame lead to one SaveResource
    // call per family.
    record->OnChange.Add([this, slot] {
      unsaved_[slot] = true;
      RunAtFrameEnd(app().frameEnd());
    });
  }
}

void ResourceManager::OnFrameEnd() {
  for (size_t slot = 0; slot < unsaved_.size(); ++slot) {
    if (unsaved_[slot]) {
      // Cleared before the store, so a change made during the call would mark the family again.
      unsaved_[slot] = false;
      saveLoad->SaveResource(static_cast<ElementType>(slot));
    }
  }
}

Resource& ResourceManager::Get(ElementType type) const {
  const auto slot = static_cast<size_t>(type);
  assert(slot < hashedResources.size() && hashedResources[slot] &&
         "the scene lists no resource record for this family");
  return *hashedResources[slot];
}

void ResourceManager::AddResourceValue(ElementType type, double value) {
  Resource& r = Get(type);
  r.SetValue(r.value() + value);
  eventManager->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
}

bool ResourceManager::SubtractResourceValue(ElementType type, double subtractedValue) {
  Resource& r = Get(type);
  // Written so that a NaN amount is refused as well.
  if (!(subtractedValue <= r.value())) {
    return false;
  }
  r.SetValue(r.value() - subtractedValue);
  eventManager->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
  return true;
}

bool ResourceManager::SubtractResourceValue(const CrystalPrice& price) {
  const bool paid = SubtractResourceValue(price.type, price.value);
  eventManager->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
  return paid;
}

namespace {
constexpr double kOfflineMinutesCap = 120.0;
}  // namespace

// 0 seconds give 1, 600 seconds give 11, and 7140 seconds give 119 + 1 = 120, from where the
// factor stays the same.
double ResourceManager::OfflineMinutesFactor(double time) {
  const float minutes = static_cast<float>(time / 60.0 + 1.0);
  return static_cast<double>(std::min(minutes, static_cast<float>(kOfflineMinutesCap)));
}

bool ResourceManager::OfflineCapped(double time) {
  // Rounds to single precision just as OfflineMinutesFactor does, so both agree on times right at
  // the limit.
  return static_cast<float>(time / 60.0 + 1.0) >= static_cast<float>(kOfflineMinutesCap);
}

void ResourceManager::CountOfflineEarnings(double time) {
  assert(fieldData && "offline earnings are counted only in the game scene");
  // The full time away is kept, even where the earnings are capped.
  offlineTime_ = time;
  const double m = OfflineMinutesFactor(time);
  for (const auto& record : resources) {
    const double pps = fieldData->GetProfitPerSecond(record->type);
    // Ten minutes away at 2 crystals per second give 2 × 11 × 30 = 660.
    record->offlineEarnings = pps * m * 30.0;
    MyDebug::Log("offlineEarnings time: " + std::to_string(m) + "   rew: " + std::to_string(pps) +
                 "   Earnings: " + std::to_string(record->offlineEarnings) + "  " +
                 FamilyName(record->type));
  }
}

void ResourceManager::ApplyOfflineEarnings() {
  for (const auto& record : resources) {
    record->SetValue(record->value() + record->offlineEarnings);
    // Cleared after paying, so a second call adds nothing; OnChange handlers that ran in SetValue
    // still saw the amount on offer.
    record->offlineEarnings = 0.0;
  }
}

}  // namespace game
