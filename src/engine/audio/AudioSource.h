#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip at a time through the app's audio device. Playing again restarts it. A muted
// source keeps playing silently, so unmuting resumes where the sound is. Disabling or destroying
// the source stops it.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip{};
  bool loop = false;

  // Takes the app's AudioDevice when one is bound and none was set.
  void Inject(Container& container) override;
  void SetDevice(AudioDevice* device) { device_ = device; }
  AudioDevice* device() const { return device_; }

  float volume() const { return volume_; }
  // 0..1, clamped; applies to the sound already playing.
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Starts the clip from its beginning. Without a clip nothing plays; without a device nothing
  // plays and the first attempt is logged.
  void Play();
  void Stop();
  bool isPlaying() const;

  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }

  AudioDevice* device_ = nullptr;
  VoiceId voice_ = 0;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool reportedNoDevice_ = false;
};

}  // namespace engine
