#pragma once

#include <cstdint>

namespace game {

// The player's level (at least 1) and the experience collected towards the next one (at least
// 0). Stored as JSON by the save code.
struct Experience {
  Experience() = default;
  Experience(int32_t level, float experience) : level(level), experience(experience) {}

  int32_t level = 1;
  float experience = 0.0f;
};

}  // namespace game
