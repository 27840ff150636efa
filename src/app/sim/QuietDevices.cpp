/*
 * Keeps a list of the sounds still playing and shrinks it as simulated time passes: Play adds an
 * entry with the clip's length, Stop and Advance remove entries, and IsPlaying looks for one.
 */
#include "app/sim/QuietDevices.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace app {

engine::VoiceId QuietAudioDevice::Play(const engine::AudioClip& clip, float, bool loop) {
  const engine::VoiceId id = next_++;
  if (next_ == 0) {
    next_ = 1;  // 0 is never a voice
  }
  voices_.push_back({id, clip.duration(), loop});
  return id;
}

void QuietAudioDevice::Stop(engine::VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool QuietAudioDevice::IsPlaying(engine::VoiceId voice) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [voice](const Voice& v) { return v.id == voice; });
}

void QuietAudioDevice::Advance(double seconds) {
  for (Voice& v : voices_) {
    v.left -= seconds;
  }
  // Loops stay until Stop, though their time left keeps falling below zero.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.left <= 0.0; });
}

}  // namespace app
