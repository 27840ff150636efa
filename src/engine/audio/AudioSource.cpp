/*
 * Drives one voice on a device it does not own: Play stops the old voice and keeps the new id,
 * which the volume, mute and stop calls then act on. While the id is 0, volume and mute are only
 * stored, and the next Play uses them.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/di/Container.h"

namespace engine {

void AudioSource::Inject(Container& container) {
  if (!device_) {
    device_ = container.Resolve<AudioDevice>();
  }
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isnan(volume) ? 0.0f : Clamp01(volume);
  if (device_ && voice_ != 0) {
    device_->SetVolume(voice_, EffectiveVolume());
  }
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (device_ && voice_ != 0) {
    device_->SetVolume(voice_, EffectiveVolume());
  }
}

void AudioSource::Play() {
  if (!device_) {
    if (!reportedNoDevice_) {
      reportedNoDevice_ = true;
      Log::Error("audio: no device for the audio source on " + gameObject().name());
    }
    return;
  }
  Stop();
  if (!clip) {
    return;
  }
  // A device that cannot play returns 0, which leaves this source in its stopped state.
  voice_ = device_->Play(*clip, EffectiveVolume(), loop);
}

void AudioSource::Stop() {
  if (device_ && voice_ != 0) {
    device_->Stop(voice_);
  }
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  return device_ && voice_ != 0 && device_->IsPlaying(voice_);
}

}  // namespace engine
