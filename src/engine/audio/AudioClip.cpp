/*
 * Checks raw samples and moves them into a shared, read-only clip.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, int sampleRate, int channels,
                                                 std::vector<int16_t> samples) {
  // The channel test comes first, so the remainder never divides by zero. Five samples in 2
  // channels leave 1 over and are refused; an empty vector passes and makes a clip of zero length.
  if (sampleRate <= 0 || channels <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Error("audio: bad clip " + name + " (" + std::to_string(sampleRate) + " Hz, " +
               std::to_string(channels) + " channels, " + std::to_string(samples.size()) +
               " samples)");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  clip->samples = std::make_shared<const std::vector<int16_t>>(std::move(samples));
  return clip;
}

}  // namespace engine
