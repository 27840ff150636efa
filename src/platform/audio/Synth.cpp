/*
 * Mixes notes and filtered noise into one float buffer and turns it into 16-bit samples. Both Add
 * calls grow the buffer through Reserve and sum into it, so layers may overlap and come in any
 * order; Bell is three notes. The buffer may go beyond full scale, because Finish scales a copy at
 * the end and leaves the buffer as it was.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

void Synth::Reserve(double endSeconds) {
  // Rounds up while the Add loops round their counts down: 0.0125 s at 44100 is 551.25, so 552
  // frames are reserved and 551 written. New frames are zero, ready for summing.
  const auto frames = static_cast<size_t>(std::ceil(endSeconds * rate_));
  if (buffer_.size() < frames) {
    buffer_.resize(frames, 0.0f);
  }
}

double Synth::Envelope(double t, double duration, double attack, double decay) {
  if (t < 0.0 || t >= duration) {
    return 0.0;
  }
  double e = t < attack ? t / attack : std::exp(-(t - attack) * decay);
  // The release is 0.04 s, or 35 percent of a short sound: 0.05 s gets 0.0175. Halfway through it
  // the cosine factor is 0.5.
  const double release = std::min(0.04, duration * 0.35);
  const double left = duration - t;
  if (left < release) {
    e *= 0.5 - 0.5 * std::cos(3.141592653589793 * left / release);
  }
  return e;
}

void Synth::Add(const Note& n) {
  Reserve(n.start + n.duration);
  const auto first = static_cast<size_t>(n.start * rate_);
  const auto count = static_cast<size_t>(n.duration * rate_);
  const double attack = std::max(0.003, n.attack);
  const double ratio = n.freqEnd > 0.0 ? n.freqEnd / n.freq : 1.0;
  // Glide and decay advance by a constant factor a sample, which keeps pow and exp out of the
  // loop.
  const double glide = std::pow(ratio, 1.0 / (n.duration * rate_));
  const double fall = std::exp(-n.decay / rate_);
  const double release = std::min(0.04, n.duration * 0.35);
  double f = n.freq;
  double level = 1.0;
  double phase = 0.0;
  for (size_t i = 0; i < count && first + i < buffer_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    double freq = f;
    if (n.vibratoDepth > 0.0) {
      // Vibrato changes a copy, so it does not build up in the glide.
      freq *= 1.0 + n.vibratoDepth * std::sin(kTwoPi * n.vibratoHz * t);
    }
    f *= glide;
    // The phase is summed step by step because the pitch changes; computing it from t times the
    // current pitch would make the wave jump.
    phase += kTwoPi * freq / rate_;
    if (phase > kTwoPi) {
      phase -= kTwoPi;
    }
    const double cycle = phase / kTwoPi;
    const double sine = std::sin(phase);
    const double tri = 1.0 - 4.0 * std::abs(cycle - 0.5);
    const double wave = sine * (1.0 - n.triangle) + tri * n.triangle;
    double e = 0.0;
    if (t < attack) {
      e = t / attack;
    } else {
      // The level starts falling once the attack is over, which gives the same curve as Envelope.
      e = level;
      level *= fall;
    }
    const double left = n.duration - t;
    if (left < release) {
      e *= 0.5 - 0.5 * std::cos(3.141592653589793 * left / release);
    }
    buffer_[first + i] += static_cast<float>(wave * n.gain * e);
  }
}

void Synth::Bell(double start, double duration, double freq, float gain) {
  static constexpr double kPartials[][3] = {
      // ratio, gain, extra decay
      {1.0, 1.0, 0.0},
      {2.756, 0.35, 6.0},
      {5.404, 0.12, 14.0},
  };
  for (const auto& p : kPartials) {
    Note n;
    n.start = start;
    n.duration = duration;
    n.freq = freq * p[0];
    n.gain = gain * static_cast<float>(p[1]);
    n.attack = 0.003;
    // Higher partials die sooner: the decay rates are 7, 13 and 21.
    n.decay = 7.0 + p[2];
    Add(n);
  }
}

void Synth::Add(const Noise& n) {
  Reserve(n.start + n.duration);
  const auto first = static_cast<size_t>(n.start * rate_);
  const auto count = static_cast<size_t>(n.duration * rate_);
  const double attack = std::max(0.002, n.attack);
  const double sweep = std::pow(n.cutoffEnd / n.cutoff, 1.0 / (n.duration * rate_));
  // The generator restarts from the seed on each call, so the same seed and settings give the same
  // burst.
  uint32_t state = seed_ * 747796405u + 2891336453u;
  double cutoff = n.cutoff;
  double low = 0.0;
  for (size_t i = 0; i < count && first + i < buffer_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    state = state * 1664525u + 1013904223u;
    const double white =
        static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    // The factor stays between 0 and 1 for a positive cutoff; 1800 Hz at 44100 gives about 0.23,
    // the share of the gap to the new value closed per sample.
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / rate_);  // one-pole low-pass
    cutoff *= sweep;
    low += a * (white - low);
    buffer_[first + i] +=
        static_cast<float>(low * n.gain * Envelope(t, n.duration, attack, n.decay));
  }
}

std::vector<int16_t> Synth::Finish(float peak) const {
  std::vector<float> out = buffer_;
  float top = 0.0f;
  for (float v : out) {
    top = std::max(top, std::abs(v));
  }
  // A silent buffer gets scale 0 instead of a division by zero, and an empty one yields an empty
  // result.
  const float scale = top > 0.0f ? peak / top : 0.0f;
  // At 44100 the fades take 88 and 264 samples; the quarter limit keeps them from meeting in a
  // very short sound.
  const size_t fadeIn = std::min(out.size() / 4, static_cast<size_t>(rate_ * 0.002));
  const size_t fadeOut = std::min(out.size() / 4, static_cast<size_t>(rate_ * 0.006));
  std::vector<int16_t> pcm(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    float g = scale;
    if (i < fadeIn) {
      g *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    if (const size_t left = out.size() - 1 - i; left < fadeOut) {
      g *= static_cast<float>(left) / static_cast<float>(fadeOut);
    }
    const float v = std::clamp(out[i] * g, -1.0f, 1.0f);
    pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
  return pcm;
}

}  // namespace platform
