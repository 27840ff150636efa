/*
 * Plays each request on a pooled source: PlaySoundFX counts the copies already sounding, picks or
 * adds a source, records the effect in the registry, then loads a random variation and starts it.
 * The registry feeds the next count, and raw source pointers are used only while the root object's
 * lifetime token holds.
 */
#include "game/services/AudioManager.h"

#include <cassert>

#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "game/core/EventManager.h"
#include "game/services/AudioLibrary.h"
#include "game/services/SoundFX.h"

namespace game {

namespace {
constexpr int kInitialSources = 3;
}

AudioManager::AudioManager(EventManager& eventManager, engine::Scene& scene,
                           const AudioLibrary* library)
    : eventManager(&eventManager), random(&scene.app().random()), library(library) {
  _audioManagerRoot = &scene.CreateObject("Audio");
  rootLifetime = _audioManagerRoot->lifetime();
  _audioSources.reserve(kInitialSources);
  for (int i = 0; i < kInitialSources; ++i) {
    NewAudioSource();
  }
}

engine::AudioSource* AudioManager::NewAudioSource() {
  if (rootLifetime.expired()) {
    return nullptr;
  }
  auto& source = _audioManagerRoot->AddComponent<engine::AudioSource>();
  _audioSources.push_back(&source);
  _soundFXRegistry[&source] = nullptr;
  return &source;
}

void AudioManager::PlaySoundFX(const SoundFX* fx) {
  // The sources go with their scene object; once it is gone there is nothing to play on.
  if (fx == nullptr || !enabled || rootLifetime.expired()) {
    return;
  }
  assert(!fx->variations.empty() && "a sound effect has at least one clip");
  if (fx->variations.empty()) {
    return;
  }
  int playingFx = 0;
  engine::AudioSource* firstPlayingFx = nullptr;
  engine::AudioSource* freeSource = nullptr;
  // The scan does not stop early because the count needs the whole pool. With sources playing fx,
  // idle and idle, it ends with a count of 1, the first source as firstPlayingFx and the third as
  // freeSource.
  for (engine::AudioSource* source : _audioSources) {
    if (source->isPlaying()) {
      if (_soundFXRegistry[source] == fx) {
        ++playingFx;
        if (firstPlayingFx == nullptr) {
          firstPlayingFx = source;
        }
      }
    } else {
      freeSource = source;
    }
  }
  engine::AudioSource* chosen = nullptr;
  // firstPlayingFx is set whenever the count passes maxSimultaneous, provided that limit is not
  // negative.
  if (playingFx > fx->maxSimultaneous) {
    chosen = firstPlayingFx;
  } else if (freeSource != nullptr) {
    chosen = freeSource;
  } else {
    chosen = NewAudioSource();
  }
  _soundFXRegistry[chosen] = fx;

  // The size goes in as the upper bound, so the index stays valid only while Range leaves that
  // bound out.
  const int r = random->Range(0, static_cast<int>(fx->variations.size()));
  const std::string& clipName = fx->variations[static_cast<size_t>(r)];
  // An unknown name clears the clip left from the source's last effect, so the old sound is not
  // replayed.
  chosen->clip = library ? library->Find(clipName) : nullptr;
  if (!chosen->clip && missingClips.insert(clipName).second) {
    engine::Log::Error("audio: no clip named \"" + clipName + "\"");
  }
  chosen->SetVolume(fx->volume);
  chosen->Play();
}

void AudioManager::ToggleEnabled() {
  enabled = !enabled;
  eventManager->TriggerEvent(GameEvent::OPTIONS_AUDIO_TOGGLE);
}

const SoundFX* AudioManager::SoundFXOf(const engine::AudioSource* source) const {
  auto it = _soundFXRegistry.find(source);
  return it == _soundFXRegistry.end() ? nullptr : it->second;
}

}  // namespace game
