/*
 * Stores clips in a map under a copy of their own name, taken before the pointer itself is moved
 * into the map.
 */
#include "game/services/AudioLibrary.h"

namespace game {

void AudioLibrary::Add(std::shared_ptr<const engine::AudioClip> clip) {
  if (!clip) {
    return;
  }
  std::string name = clip->name;
  clips_.insert_or_assign(std::move(name), std::move(clip));
}

std::shared_ptr<const engine::AudioClip> AudioLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace game
