#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace game {

// The game's sound clips by name. The front end fills it once at start-up (the clips are
// synthesised, not shipped) and binds it in the project container, so it outlives the scenes;
// sound effects name their clips and the audio manager looks them up here.
class AudioLibrary {
 public:
  // Adds the clip under its name, replacing one of the same name. Null clips are ignored.
  void Add(std::shared_ptr<const engine::AudioClip> clip);
  // The clip of that name, or null.
  std::shared_ptr<const engine::AudioClip> Find(std::string_view name) const;
  size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> clips_{};
};

}  // namespace game
