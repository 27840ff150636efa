#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Builds a short mono sound from notes and noise bursts in a float buffer, then turns it into
// 16-bit PCM that starts and ends at silence and never clips.
class Synth {
 public:
  // The timbre of a note: a blend of sine and triangle (0 = pure sine, 1 = pure triangle).
  struct Note {
    double start = 0.0;     // seconds
    double duration = 0.1;  // seconds, release included
    double freq = 440.0;    // Hz at the start...
    double freqEnd = 0.0;   // ...gliding to this (0: no glide), exponentially
    float gain = 0.5f;
    float triangle = 0.0f;
    double attack = 0.005;  // seconds of linear rise
    double decay = 6.0;     // exponential decay rate per second after the attack
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the frequency
  };

  struct Noise {
    double start = 0.0;
    double duration = 0.1;
    float gain = 0.3f;
    double cutoff = 2000.0;     // low-pass cutoff at the start, Hz...
    double cutoffEnd = 2000.0;  // ...and at the end
    double attack = 0.003;
    double decay = 10.0;
  };

  explicit Synth(int sampleRate, uint32_t seed = 1) : rate_(sampleRate), seed_(seed) {}

  void Add(const Note& n);
  // A bell: inharmonic partials that fade faster the higher they are.
  void Bell(double start, double duration, double freq, float gain);
  void Add(const Noise& n);

  // The sound scaled so that its loudest sample reaches `peak` of full scale, faded in and out
  // over a few milliseconds so the ends are silent.
  std::vector<int16_t> Finish(float peak = 0.7f) const;

  double duration() const { return static_cast<double>(buffer_.size()) / rate_; }

 private:
  void Reserve(double endSeconds);
  // Rises over the attack, decays, and fades out with a cosine over the last part, reaching zero
  // exactly at the end.
  static double Envelope(double t, double duration, double attack, double decay);

  int rate_ = 44100;
  uint32_t seed_ = 1;
  std::vector<float> buffer_{};
};

}  // namespace platform
