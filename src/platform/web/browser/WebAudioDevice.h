#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace platform {

// Sound through the page's Web Audio. Browsers let a page make sound only after the player has
// touched it, so the AudioContext is made (or resumed) by the first tap, click or key press;
// until then Play returns 0 and the game goes on silently, as it does on a machine without a
// sound device. Each clip's 16-bit samples are copied once into an AudioBuffer; each voice is a
// buffer source through its own gain node. Voices that end by themselves are noticed when the
// page's "ended" event has marked them.
class WebAudioDevice final : public engine::AudioDevice {
 public:
  // Installs the page's listeners that start sound on the first gesture.
  WebAudioDevice();
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;
  ~WebAudioDevice() override;

  engine::VoiceId Play(const engine::AudioClip& clip, float volume, bool loop) override;
  void Stop(engine::VoiceId voice) override;
  bool IsPlaying(engine::VoiceId voice) const override;
  void SetVolume(engine::VoiceId voice, float volume) override;

 private:
  // The page's buffer of each clip's samples (the samples are shared by every copy of a clip).
  std::unordered_map<const std::vector<int16_t>*, int> buffers_{};
  engine::VoiceId next_ = 1;
};

}  // namespace platform
