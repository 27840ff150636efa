#pragma once

#include <cstdint>

#include "game/core/EventManager.h"
#include "game/economy/Experience.h"
#include "game/field/ElementType.h"

namespace game {

class BoostManager;
class FieldData;

// The player's level and experience, one per game scene, made by the container. Every merge
// gives 1 experience (it listens to MERGE itself); the crystal shop adds the index of an element
// bought. Reaching the level's requirement raises the level and LEVEL_UP; every change raises
// EXPERIENCE_ADDED, on which it is stored.
class ExperienceManager {
 public:
  // Starts at level 1 with 0 experience (raising EXPERIENCE_ADDED, which nothing stores yet:
  // the save code is made after this manager and listens from then on), then listens to MERGE.
  ExperienceManager(EventManager& eventManager, FieldData& fieldData, BoostManager& boostManager);
  ExperienceManager(const ExperienceManager&) = delete;
  ExperienceManager& operator=(const ExperienceManager&) = delete;

  int32_t Level() const { return data.level; }
  float Experience() const { return data.experience; }
  // The experience needed to leave the current level.
  float ExperienceToLevelUp() const { return ExperienceToLevelUpFor(data.level); }
  // Experience over the requirement, for the level indicator.
  float LevelProgress() const { return data.experience / ExperienceToLevelUp(); }

  // Sets the pair as loaded, repairing it: the level is at least 1, the experience lies in
  // [0, largest float] (NaN counts as 0). Raises EXPERIENCE_ADDED and never LEVEL_UP.
  void SetExperience(int32_t level, float experience);
  // Adds value (in single precision); on reaching the requirement levels up (LEVEL_UP once,
  // however many levels are gained); then raises EXPERIENCE_ADDED.
  void AddExperience(int32_t value);
  // One experience: the MERGE listener.
  void AddExperience();

  // The crystals of that family for the level just reached: base income per second × twice the
  // level's requirement (in single precision) × the total multiplier.
  double GetLevelUpResourceReward(ElementType type) const;
  int32_t GetLevelUpCoinsReward() const { return 1; }

  // The requirement of a level: 10, multiplied for every level i from 2 to level by 2 (i = 2),
  // 1.6, 1.4, 1.3 (i = 3..5), 1.2 (6..14), 1.1 (15..55) and 1.05 (56 on), rounding to single
  // precision after each step. Levels below 1 need 10.
  static float ExperienceToLevelUpFor(int32_t level);
  // The single-precision factor that step i multiplies the requirement by.
  static float LevelFactor(int32_t i);

 private:
  void LevelUp();

  game::Experience data{1, 0.0f};
  EventManager* eventManager = nullptr;
  FieldData* fieldData = nullptr;
  BoostManager* boostManager = nullptr;
  ScopedListener mergeListener{};
};

}  // namespace game
