/*
 * Plays clips through the page's Web Audio: small JavaScript functions hold the context, the
 * buffers and the voices, and the C++ class hands them plain numbers. Play turns a clip into a
 * page buffer on first use, then starts a voice on it; the id it returns is the key for the later
 * calls. The constructor installs the gesture listeners, and Play starts nothing until a gesture
 * has set the context running.
 */
#include "platform/web/browser/WebAudioDevice.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"

// clang-format off
// The page's side lives on Module.mergegameAudio: the context (null until the first gesture),
// the buffers by number and the voices by id.
EM_JS(void, mergegame_audio_install, (), {
  if (Module.mergegameAudio)
    return;
  const audio = {context : null, buffers : [], voices : new Map()};
  Module.mergegameAudio = audio;
  const start = function() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context)
      return;
    try {
      if (!audio.context)
        audio.context = new Context();
      // A context may be made suspended or be suspended later by the browser; the listeners stay
      // installed, so the next gesture resumes it.
      if (audio.context.state === "suspended")
        audio.context.resume();
    } catch (e) {
      console.warn("audio: cannot start the page's sound: " + e);
    }
  };
  for (const kind of["touchend", "pointerup", "mousedown", "keydown"]) {
    // Capture sees the gesture before a handler further down can stop it; passive promises not to
    // cancel it, so scrolling need not wait.
    window.addEventListener(kind, start, {capture : true, passive : true});
  }
});

EM_JS(int, mergegame_audio_ready, (), {
  const audio = Module.mergegameAudio;
  return audio && audio.context && audio.context.state === "running" ? 1 : 0;
});

EM_JS(int, mergegame_audio_buffer, (const int16_t* samples, int frames, int channels, int rate), {
  const audio = Module.mergegameAudio;
  try {
    const buffer = audio.context.createBuffer(channels, frames, rate);
    // A pointer is a byte address while HEAP16 counts 2-byte elements: address 4096 is index 2048.
    const base = samples >> 1;
    for (let c = 0; c < channels; ++c) {
      const out = buffer.getChannelData(c);
      // The clip's channels are interleaved, the page wants one array for each: in stereo, frame 3
      // of channel 1 is element 3 * 2 + 1 = 7. Dividing by 32768 maps -32768 to -1.
      for (let i = 0; i < frames; ++i)
        out[i] = HEAP16[base + i * channels + c] / 32768;
    }
    audio.buffers.push(buffer);
    return audio.buffers.length - 1;
  } catch (e) {
    console.warn("audio: cannot make a sound buffer: " + e);
    return -1;
  }
});

EM_JS(int, mergegame_audio_play, (int buffer, int voice, float volume, int loop), {
  const audio = Module.mergegameAudio;
  try {
    // A source node can be started only once, so each voice gets a new one; the buffer is shared.
    const source = audio.context.createBufferSource();
    source.buffer = audio.buffers[buffer];
    source.loop = loop != 0;
    const gain = audio.context.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(audio.context.destination);
    // This also runs after stop(), when the id is already gone and the delete does nothing.
    source.onended = function() {
      audio.voices.delete(voice);
    };
    audio.voices.set(voice, {source : source, gain : gain});
    source.start();
    return 1;
  } catch (e) {
    console.warn("audio: cannot play: " + e);
    return 0;
  }
});

// Forgets the voice before stopping it, so IsPlaying is false at once and not only after the ended
// event. An unknown id does nothing.
EM_JS(void, mergegame_audio_stop, (int voice), {
  const audio = Module.mergegameAudio;
  const v = audio && audio.voices.get(voice);
  if (!v)
    return;
  audio.voices.delete(voice);
  try {
    v.source.stop();
  } catch (e) {
  }
});

EM_JS(int, mergegame_audio_playing, (int voice), {
  const audio = Module.mergegameAudio;
  return audio && audio.voices.has(voice) ? 1 : 0;
});

EM_JS(void, mergegame_audio_volume, (int voice, float volume), {
  const audio = Module.mergegameAudio;
  const v = audio && audio.voices.get(voice);
  if (v)
    v.gain.gain.value = volume;
});

EM_JS(void, mergegame_audio_close, (), {
  const audio = Module.mergegameAudio;
  if (!audio)
    return;
  for (const v of audio.voices.values()) {
    try {
      v.source.stop();
    } catch (e) {
    }
  }
  audio.voices.clear();
});

// clang-format on

namespace platform {

WebAudioDevice::WebAudioDevice() {
  mergegame_audio_install();
}

WebAudioDevice::~WebAudioDevice() {
  mergegame_audio_close();
}

engine::VoiceId WebAudioDevice::Play(const engine::AudioClip& clip, float volume, bool loop) {
  if (!clip.samples || clip.frameCount() == 0 || mergegame_audio_ready() == 0) {
    return 0;
  }
  auto found = buffers_.find(clip.samples.get());
  if (found == buffers_.end()) {
    const int buffer = mergegame_audio_buffer(
        clip.samples->data(), static_cast<int>(clip.frameCount()), clip.channels, clip.sampleRate);
    if (buffer < 0) {
      return 0;
    }
    // Remembered only on success, so a failed buffer is tried again at the next Play.
    found = buffers_.emplace(clip.samples.get(), buffer).first;
  }
  const engine::VoiceId voice = next_++;
  // Ids stay in 1..0x7fffffff, which fits the page's int and leaves 0 for "no voice": after
  // 0x7fffffff comes 1.
  if (next_ == 0 || next_ > 0x7fffffff) {
    next_ = 1;
  }
  const float level = std::clamp(volume, 0.0f, 1.0f);
  if (mergegame_audio_play(found->second, static_cast<int>(voice), level, loop ? 1 : 0) == 0) {
    return 0;
  }
  return voice;
}

void WebAudioDevice::Stop(engine::VoiceId voice) {
  mergegame_audio_stop(static_cast<int>(voice));
}

bool WebAudioDevice::IsPlaying(engine::VoiceId voice) const {
  return voice != 0 && mergegame_audio_playing(static_cast<int>(voice)) != 0;
}

void WebAudioDevice::SetVolume(engine::VoiceId voice, float volume) {
  mergegame_audio_volume(static_cast<int>(voice), std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace platform
