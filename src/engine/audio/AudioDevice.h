#pragma once

#include <cstdint>

namespace engine {

struct AudioClip;

// Identifies one playing sound of a device; 0 is never a voice.
using VoiceId = uint32_t;

// Where sound comes out. The app owns one (an SDL mixer on the desktop, a recording fake when
// headless) and hands it to the audio sources.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts the clip at volume 0..1, looping until stopped when asked. Returns 0 when it cannot
  // play (the device logs why).
  virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
  // Stops the voice; unknown or finished voices are ignored.
  virtual void Stop(VoiceId voice) = 0;
  // False once the voice has finished or was stopped.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
};

}  // namespace engine
