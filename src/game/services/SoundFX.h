#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One sound effect: the clips it may play (one picked at random per play, by name from the
// AudioLibrary) and how many copies may sound at once. Authored with the scene's components that
// play it and referred to by pointer, so an effect keeps its identity in the audio manager's
// pool.
class SoundFX {
 public:
  std::vector<std::string> variations{};  // clip names; at least one
  float pitchVariation = 0.0f;            // authored but not applied
  int32_t maxSimultaneous = 1;
  float volume = 1.0f;  // 0..1, given to the source that plays it
};

}  // namespace game
