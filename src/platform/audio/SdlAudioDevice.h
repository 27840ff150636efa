#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace platform {

// Sound through SDL_mixer. Clips are converted once to the device's format and kept as mixer
// chunks; each voice plays on a mixer channel. When no sound device can be opened (a server
// without sound, SDL_AUDIODRIVER naming nothing usable), it says so once in the log and stays
// silent: Play returns 0 and nothing else changes for the game.
class SdlAudioDevice final : public engine::AudioDevice {
 public:
  static constexpr int kChannels = 24;

  SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
  ~SdlAudioDevice() override;

  // Whether a sound device was opened.
  bool available() const { return open_; }

  engine::VoiceId Play(const engine::AudioClip& clip, float volume, bool loop) override;
  void Stop(engine::VoiceId voice) override;
  bool IsPlaying(engine::VoiceId voice) const override;
  void SetVolume(engine::VoiceId voice, float volume) override;

 private:
  struct Chunk {
    std::shared_ptr<const std::vector<int16_t>> keep{};
    std::vector<Uint8> bytes{};
    Mix_Chunk* chunk = nullptr;
  };

  Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
  int ChannelOf(engine::VoiceId voice) const;

  std::unordered_map<const std::vector<int16_t>*, Chunk> chunks_{};
  engine::VoiceId channelVoice_[kChannels]{};
  engine::VoiceId next_ = 1;
  int frequency_ = 0;
  int channels_ = 0;
  Uint16 format_ = 0;
  bool subsystem_ = false;
  bool open_ = false;
  bool reportedBusy_ = false;
};

}  // namespace platform
