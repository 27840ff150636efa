/*
 * Turns collected experience into levels. Both AddExperience forms lead to one check against the
 * current level's requirement; LevelUp then pays off as many levels as the experience covers
 * before any event goes out. The requirement curve is built from LevelFactor, which the full
 * calculation and the level-up loop share, so the two must keep stepping in the same way.
 */
#include "game/economy/ExperienceManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/economy/BoostManager.h"
#include "game/field/FieldData.h"

namespace game {

ExperienceManager::ExperienceManager(EventManager& eventManager, FieldData& fieldData,
                                     BoostManager& boostManager)
    : eventManager(&eventManager), fieldData(&fieldData), boostManager(&boostManager) {
  SetExperience(1, 0.0f);
  // AddExperience is overloaded; the cast picks the form without parameters for the listener.
  mergeListener =
      ScopedListener(eventManager, GameEvent::MERGE, this,
                     static_cast<void (ExperienceManager::*)()>(&ExperienceManager::AddExperience));
}

float ExperienceManager::LevelFactor(int32_t i) {
  if (i <= 1) {
    return 1.0f;
  }
  if (i == 2) {
    return 2.0f;
  }
  if (i == 3) {
    return 1.6f;
  }
  if (i == 4) {
    return 1.4f;
  }
  if (i == 5) {
    return 1.3f;
  }
  if (i <= 14) {
    return 1.2f;
  }
  if (i <= 55) {
    return 1.1f;
  }
  return 1.05f;
}

// Level 1 gives 10 × 1 = 10, level 2 gives 10 × 2 = 20 and level 3 gives 20 × 1.6 = 32.
float ExperienceManager::ExperienceToLevelUpFor(int32_t level) {
  float r = 10.0f;
  for (int32_t i = 1; i <= level; ++i) {
    r *= LevelFactor(i);
    // Past about level 1700 the requirement is beyond every float and stays there.
    if (std::isinf(r)) {
      break;
    }
  }
  return r;
}

void ExperienceManager::SetExperience(int32_t level, float experience) {
  data.level = std::max<int32_t>(level, 1);
  if (std::isnan(experience) || experience < 0.0f) {
    data.experience = 0.0f;
  } else {
    data.experience = std::min(experience, std::numeric_limits<float>::max());
  }
  eventManager->TriggerEvent(GameEvent::EXPERIENCE_ADDED);
}

void ExperienceManager::AddExperience(int32_t value) {
  data.experience += static_cast<float>(value);
  if (data.experience >= ExperienceToLevelUp()) {
    LevelUp();
  }
  eventManager->TriggerEvent(GameEvent::EXPERIENCE_ADDED);
}

void ExperienceManager::AddExperience() {
  AddExperience(1);
}

void ExperienceManager::LevelUp() {
  // The requirement of each next level is the previous one times that level's factor, exactly
  // as ExperienceToLevelUpFor steps, so there is no need to start over from level 1 every time.
  float requirement = ExperienceToLevelUp();
  // At level 1 with 35 experience, 10 is paid and 25 remains; that is over level 2's 20, so 5
  // remains at level 3, which needs 32, and the loop ends.
  do {
    data.experience -= requirement;
    // Raising the level beyond the largest int32_t would be signed overflow.
    if (data.level == std::numeric_limits<int32_t>::max()) {
      break;
    }
    ++data.level;
    requirement *= LevelFactor(data.level);
  } while (data.experience > requirement);
  // Raised once level and experience are settled, and before AddExperience raises
  // EXPERIENCE_ADDED.
  eventManager->TriggerEvent(GameEvent::LEVEL_UP);
}

// Uses the level held at the time of the call. At level 2 the doubled requirement is 40, so 5
// crystals per second with a total multiplier of 3 give 600.
double ExperienceManager::GetLevelUpResourceReward(ElementType type) const {
  const float doubledRequirement = 2.0f * ExperienceToLevelUp();
  return fieldData->GetProfitPerSecond(type) * static_cast<double>(doubledRequirement) *
         static_cast<double>(boostManager->TotalMultiplier());
}

}  // namespace game
