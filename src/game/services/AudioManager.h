#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Random;
class Scene;
}  // namespace engine

namespace game {

class AudioLibrary;
class EventManager;
class SoundFX;

// Plays short sound effects from a pool of audio sources behind the player's sound switch, and
// limits how many copies of one effect sound at once. One per scene (game and main menu), made
// eagerly by the container. Sound starts off; the stored switch is loaded into `enabled` at
// start.
class AudioManager {
 public:
  // Creates the scene object "Audio" that carries the sources, with three of them. library may
  // be null (nothing is then audible); it must outlive the manager.
  AudioManager(EventManager& eventManager, engine::Scene& scene, const AudioLibrary* library);
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // Adds a source to "Audio", appends it to the pool and registers it as having played nothing.
  engine::AudioSource* NewAudioSource();

  // Plays one variation of fx, picked uniformly at random. Nothing happens when fx is null or
  // sound is off. The source is chosen from the pool in list order:
  // - more than fx->maxSimultaneous sources playing fx: the first of them is restarted (so with
  //   1, two copies may sound together and a third request reuses one);
  // - otherwise the last source that is not playing;
  // - otherwise a new source, which stays in the pool (the pool grows without bound).
  void PlaySoundFX(const SoundFX* fx);

  // Flips the switch and raises OPTIONS_AUDIO_TOGGLE, on which the switch is stored.
  void ToggleEnabled();

  // The switch. Loading sets it directly (no event); everything else goes through ToggleEnabled.
  bool enabled = false;

  engine::GameObject* audioManagerRoot() const { return _audioManagerRoot; }
  const std::vector<engine::AudioSource*>& audioSources() const { return _audioSources; }
  // The effect a source played last; null for a fresh source or one not in the pool.
  const SoundFX* SoundFXOf(const engine::AudioSource* source) const;

 private:
  engine::GameObject* _audioManagerRoot = nullptr;
  std::weak_ptr<void> rootLifetime{};
  std::vector<engine::AudioSource*> _audioSources{};
  std::unordered_map<const engine::AudioSource*, const SoundFX*> _soundFXRegistry{};
  EventManager* eventManager = nullptr;
  engine::Random* random = nullptr;
  const AudioLibrary* library = nullptr;
  // Clip names already reported missing, so each is logged once.
  std::set<std::string, std::less<>> missingClips{};
};

}  // namespace game
