/*
 * Plays clips on SDL_mixer channels. Play gets a converted chunk from ChunkFor, starts it on a
 * free channel and records a new voice id for that channel; the other calls turn the id back into
 * a channel through ChannelOf. Reusing a channel overwrites its id, so an old id then finds
 * nothing and its calls do nothing.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace platform {

SdlAudioDevice::SdlAudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Error(std::string("audio: no sound device, sounds are off (") + SDL_GetError() +
                       ")");
    return;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    engine::Log::Error(std::string("audio: no sound device, sounds are off (") + Mix_GetError() +
                       ")");
    return;
  }
  open_ = true;
  // The device may open with other settings than those asked for, so ChunkFor converts to what is
  // reported here.
  Mix_QuerySpec(&frequency_, &format_, &channels_);
  Mix_AllocateChannels(kChannels);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (open_) {
    // Playback stops before the chunks are freed, since the mixer reads their memory while a
    // channel plays.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) {
      Mix_FreeChunk(c.chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
  }
  // Checked apart from open_, because the subsystem can start and opening the mixer still fail.
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const engine::AudioClip& clip) {
  const std::vector<int16_t>* samples = clip.samples.get();
  if (auto it = chunks_.find(samples); it != chunks_.end()) {
    return it->second.chunk;
  }
  Chunk c;
  // Holding the samples keeps their address from being reused by another clip, which would then
  // match this cache key.
  c.keep = clip.samples;
  const size_t bytes = samples->size() * sizeof(int16_t);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                        format_, static_cast<Uint8>(channels_), frequency_) < 0) {
    engine::Log::Error("audio: cannot convert clip " + clip.name + " (" + SDL_GetError() + ")");
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the grown result: 2000 bytes of mono
  // turned into stereo at the same rate need 4000.
  c.bytes.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(c.bytes.data(), samples->data(), bytes);
  size_t length = bytes;
  if (cvt.needed) {
    cvt.buf = c.bytes.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      engine::Log::Error("audio: cannot convert clip " + clip.name + " (" + SDL_GetError() + ")");
      return nullptr;
    }
    length = static_cast<size_t>(cvt.len_cvt);
  }
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(length));
  if (!c.chunk) {
    engine::Log::Error("audio: cannot load clip " + clip.name + " (" + Mix_GetError() + ")");
    return nullptr;
  }
  Mix_Chunk* chunk = c.chunk;
  // Mix_QuickLoad_RAW does not copy the bytes. Moving the vector keeps its heap block, so the
  // chunk's pointer stays valid inside the map.
  chunks_.emplace(samples, std::move(c));
  return chunk;
}

engine::VoiceId SdlAudioDevice::Play(const engine::AudioClip& clip, float volume, bool loop) {
  if (!open_ || !clip.samples || clip.samples->empty()) {
    return 0;
  }
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) {
    return 0;
  }
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // A negative channel means none was free. The upper bound protects channelVoice_, which has
  // kChannels slots.
  if (channel < 0 || channel >= kChannels) {
    if (!reportedBusy_) {
      reportedBusy_ = true;
      engine::Log::Error("audio: every voice is busy, " + clip.name + " is skipped");
    }
    if (channel >= 0) {
      Mix_HaltChannel(channel);
    }
    return 0;
  }
  const engine::VoiceId id = next_++;
  channelVoice_[channel] = id;
  // A channel keeps its volume from the previous sound, so it is set on each Play; 0.5 becomes 64
  // of 128.
  Mix_Volume(channel,
             static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  return id;
}

int SdlAudioDevice::ChannelOf(engine::VoiceId voice) const {
  // Zero marks an unused slot in channelVoice_, so without this test voice 0 would match an idle
  // channel.
  if (voice == 0) {
    return -1;
  }
  for (int c = 0; c < kChannels; ++c) {
    if (channelVoice_[c] == voice) {
      return c;
    }
  }
  return -1;
}

void SdlAudioDevice::Stop(engine::VoiceId voice) {
  const int c = ChannelOf(voice);
  if (c >= 0) {
    Mix_HaltChannel(c);
    channelVoice_[c] = 0;
  }
}

bool SdlAudioDevice::IsPlaying(engine::VoiceId voice) const {
  const int c = ChannelOf(voice);
  // A sound that ends by itself leaves its id in the table, so the mixer is asked as well.
  return c >= 0 && Mix_Playing(c) != 0;
}

void SdlAudioDevice::SetVolume(engine::VoiceId voice, float volume) {
  const int c = ChannelOf(voice);
  if (c >= 0) {
    Mix_Volume(c, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  }
}

}  // namespace platform
