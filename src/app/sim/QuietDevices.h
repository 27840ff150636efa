#pragma once

#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/services/Haptics.h"

namespace app {

// The simulator's sound device: silent, and it forgets a voice once it has ended, so weeks of play
// do not pile up a record of every sound (the driver's recording device keeps them all).
class QuietAudioDevice final : public engine::AudioDevice {
 public:
  engine::VoiceId Play(const engine::AudioClip& clip, float volume, bool loop) override;
  void Stop(engine::VoiceId voice) override;
  bool IsPlaying(engine::VoiceId voice) const override;
  void SetVolume(engine::VoiceId, float) override {}
  // Lets time pass: voices that do not loop end when their clip is over.
  void Advance(double seconds);

 private:
  struct Voice {
    engine::VoiceId id = 0;
    double left = 0.0;  // seconds; ignored for loops
    bool loop = false;
  };
  std::vector<Voice> voices_{};
  engine::VoiceId next_ = 1;
};

// Haptics that go nowhere and are not remembered.
class QuietHaptics final : public engine::Haptics {
 public:
  void Play(engine::HapticKind) override {}
};

}  // namespace app
