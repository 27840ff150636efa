#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// A silent device that remembers what it was asked to play. Voices last as long as their clip in
// the time given to Advance (looping voices until stopped). For headless runs and tests.
class RecordingAudioDevice final : public AudioDevice {
 public:
  struct Voice {
    VoiceId id = 0;
    std::string clip{};
    float volume = 0.0f;
    bool loop = false;
    double duration = 0.0;
    double elapsed = 0.0;
    bool playing = false;
  };

  VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;

  // Lets time pass: voices that are not looping end when their clip is over.
  void Advance(double seconds);

  // Every voice ever started, in order, with its current state.
  const std::vector<Voice>& voices() const { return voices_; }
  // The voice with that id, or null.
  const Voice* voice(VoiceId id) const;
  int playingCount() const;

 private:
  Voice* Find(VoiceId id);

  std::vector<Voice> voices_{};
  VoiceId next_ = 1;
};

}  // namespace engine
