#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: interleaved 16-bit PCM. The samples are shared, so copies of a clip and the
// voices playing it cost no copy of the sound.
struct AudioClip {
  std::string name{};
  int sampleRate = 44100;  // frames per second
  int channels = 1;
  std::shared_ptr<const std::vector<int16_t>> samples{};

  size_t frameCount() const {
    return samples && channels > 0 ? samples->size() / static_cast<size_t>(channels) : 0;
  }
  // Length in seconds; 0 for a clip without samples.
  double duration() const {
    return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
  }

  // A clip over the samples; null (and one log line) when the rate or channel count is not
  // positive or the samples do not fill whole frames.
  static std::shared_ptr<const AudioClip> Make(std::string name, int sampleRate, int channels,
                                               std::vector<int16_t> samples);
};

}  // namespace engine
