/*
 * Keeps a record for each voice played and changes it in place. Stop and the passing of time only
 * clear the playing flag, so finished voices can still be inspected by id.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

VoiceId RecordingAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  Voice v;
  v.id = next_++;
  v.clip = clip.name;
  v.volume = volume;
  v.loop = loop;
  v.duration = clip.duration();
  v.playing = true;
  voices_.push_back(v);
  return v.id;
}

RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId id) {
  for (Voice& v : voices_) {
    if (v.id == id) {
      // Points into the vector, so it is good only until the next Play, whose push_back may move
      // the voices.
      return &v;
    }
  }
  return nullptr;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::voice(VoiceId id) const {
  for (const Voice& v : voices_) {
    if (v.id == id) {
      return &v;
    }
  }
  return nullptr;
}

void RecordingAudioDevice::Stop(VoiceId id) {
  if (Voice* v = Find(id)) {
    v->playing = false;
  }
}

bool RecordingAudioDevice::IsPlaying(VoiceId id) const {
  const Voice* v = voice(id);
  return v && v->playing;
}

void RecordingAudioDevice::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) {
    v->volume = volume;
  }
}

void RecordingAudioDevice::Advance(double seconds) {
  for (Voice& v : voices_) {
    if (!v.playing) {
      continue;
    }
    v.elapsed += seconds;
    // A 1.5 second clip advanced twice by 1.0 ends on the second call, with 2.0 elapsed. A looping
    // voice just keeps adding up time.
    if (!v.loop && v.elapsed >= v.duration) {
      v.playing = false;
    }
  }
}

int RecordingAudioDevice::playingCount() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

}  // namespace engine
