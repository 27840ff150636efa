/*
 * Builds the game's sound effects from short recipes of notes, bells and noise bursts.
 * SynthesizeSound picks a noise seed from the name's place in kNames, runs the matching recipe on
 * a fresh Synth and wraps the finished samples in a clip. Recipes add layers at start times in
 * seconds, and overlapping layers sum. Finish rescales the sum to a fixed peak, so gains matter
 * relative to each other within a sound and do not set its final loudness.
 */
#include "platform/audio/SoundBank.h"

#include <string>

#include "platform/audio/Synth.h"

namespace platform {
namespace {

// The order matters twice: it is the order SynthesizeAllSounds returns, and it sets each seed.
// Inserting a name in the middle changes the noise of the sounds after it. A name added here also
// needs a branch in SynthesizeSound, or its entry in the full list is null.
constexpr std::string_view kNames[] = {"merge",    "move",    "chest_drop",    "chest_open",
                                       "destroy",  "click",   "dialog_appear", "dialog_disappear",
                                       "purchase", "level_up"};

// Equal-tempered pitches used below.
constexpr double kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kB5 = 987.77, kC6 = 1046.5, kE6 = 1318.5,
                 kG6 = 1568.0, kB6 = 1975.5, kC7 = 2093.0;

// The second note, a fifth above the first, enters at 0.07 while the first still sounds. It and
// the bell both end at 0.07 + 0.31 = 0.38 s.
void Merge(Synth& s) {
  s.Add(Synth::Note{.start = 0.0,
                    .duration = 0.16,
                    .freq = kE5,
                    .gain = 0.45f,
                    .triangle = 0.4f,
                    .attack = 0.006,
                    .decay = 9.0});
  s.Add(Synth::Note{.start = 0.07,
                    .duration = 0.31,
                    .freq = kB5,
                    .gain = 0.5f,
                    .triangle = 0.3f,
                    .attack = 0.006,
                    .decay = 7.0});
  s.Bell(0.07, 0.31, kE6, 0.16f);
}

void Move(Synth& s) {
  s.Add(Synth::Note{.start = 0.0,
                    .duration = 0.09,
                    .freq = 520.0,
                    .freqEnd = 340.0,
                    .gain = 0.7f,
                    .triangle = 0.2f,
                    .attack = 0.004,
                    .decay = 22.0});
  // The burst covers just the first 0.05 s, giving the onset some texture while the tone carries
  // on to 0.09 s.
  s.Add(Synth::Noise{.start = 0.0,
                     .duration = 0.05,
                     .gain = 0.12f,
                     .cutoff = 1800.0,
                     .cutoffEnd = 600.0,
                     .decay = 40.0});
}

void ChestDrop(Synth& s) {
  // This falling tone sets the length of the sound at 0.32 s; the noise is over by 0.14 and the
  // knock by 0.21.
  s.Add(Synth::Note{.start = 0.0,
                    .duration = 0.32,
                    .freq = 150.0,
                    .freqEnd = 55.0,
                    .gain = 0.9f,
                    .attack = 0.004,
                    .decay = 11.0});
  s.Add(Synth::Noise{.start = 0.0,
                     .duration = 0.14,
                     .gain = 0.5f,
                     .cutoff = 1400.0,
                     .cutoffEnd = 250.0,
                     .decay = 22.0});
  // A second, lighter knock as the chest settles.
  s.Add(Synth::Note{.start = 0.09,
                    .duration = 0.12,
                    .freq = 220.0,
                    .freqEnd = 160.0,
                    .gain = 0.3f,
                    .triangle = 0.5f,
                    .attack = 0.003,
                    .decay = 25.0});
}

void ChestOpen(Synth& s) {
  // The vibrato sways the rising pitch by 2 percent either way, 18 times a second.
  s.Add(Synth::Note{.start = 0.0,
                    .duration = 0.2,
                    .freq = 280.0,
                    .freqEnd = 620.0,
                    .gain = 0.3f,
                    .triangle = 0.7f,
                    .attack = 0.03,
                    .decay = 4.0,
                    .vibratoHz = 18.0,
                    .vibratoDepth = 0.02});
  const double notes[] = {kC6, kE6, kG6, kC7};
  for (int i = 0; i < 4; ++i) {
    // Each bell starts 0.075 s later and lasts 0.075 s less, so all four end together at 0.58 s.
    // The last starts at 0.345 and lasts 0.235. More notes would need new numbers, as the duration
    // shrinks with i.
    s.Bell(0.12 + 0.075 * i, 0.46 - 0.075 * i, notes[i], 0.3f);
  }
}

void Destroy(Synth& s) {
  s.Add(Synth::Noise{.start = 0.0,
                     .duration = 0.36,
                     .gain = 0.8f,
                     .cutoff = 3500.0,
                     .cutoffEnd = 250.0,
                     .attack = 0.01,
                     .decay = 7.0});
  // The tone falls along with the noise cutoff but stops at 0.3 s, leaving the last 0.06 s to the
  // noise.
  s.Add(Synth::Note{.start = 0.0,
                    .duration = 0.3,
                    .freq = 620.0,
                    .freqEnd = 130.0,
                    .gain = 0.35f,
                    .triangle = 0.6f,
                    .attack = 0.008,
                    .decay = 8.0});
}

void Click(Synth& s) {
  // The two tones start an octave apart, at 1500 and 750 Hz. The fast decay of 60 leaves the upper
  // one at about 5 percent by its end, and the lower one, decaying more slowly, sets the length of
  // 0.06 s.
  s.Add(Synth::Note{.start = 0.0,
                    .duration = 0.05,
                    .freq = 1500.0,
                    .freqEnd = 1300.0,
                    .gain = 0.5f,
                    .attack = 0.002,
                    .decay = 60.0});
  s.Add(Synth::Note{.start = 0.0,
                    .duration = 0.06,
                    .freq = 750.0,
                    .freqEnd = 700.0,
                    .gain = 0.35f,
                    .triangle = 0.5f,
                    .attack = 0.002,
                    .decay = 45.0});
}

void DialogAppear(Synth& s) {
  s.Add(Synth::Note{.start = 0.0,
                    .duration = 0.24,
                    .freq = 420.0,
                    .freqEnd = 840.0,
                    .gain = 0.5f,
                    .triangle = 0.6f,
                    .attack = 0.03,
                    .decay = 6.0});
  // The second voice runs from 1.5 times the first voice's start pitch to 1.5 times its end pitch,
  // so both climb exactly one octave. Its late start puts the end of the sound at 0.26 s.
  s.Add(Synth::Note{.start = 0.03,
                    .duration = 0.23,
                    .freq = 630.0,
                    .freqEnd = 1260.0,
                    .gain = 0.25f,
                    .attack = 0.03,
                    .decay = 7.0});
}

void DialogDisappear(Synth& s) {
  s.Add(Synth::Note{.start = 0.0,
                    .duration = 0.21,
                    .freq = 840.0,
                    .freqEnd = 400.0,
                    .gain = 0.5f,
                    .triangle = 0.6f,
                    .attack = 0.02,
                    .decay = 8.0});
  // Again 1.5 times the first voice at both ends, 1260 against 840 and 600 against 400. Keep the
  // ratio when retuning either voice, or the interval drifts during the glide.
  s.Add(Synth::Note{.start = 0.02,
                    .duration = 0.21,
                    .freq = 1260.0,
                    .freqEnd = 600.0,
                    .gain = 0.22f,
                    .attack = 0.02,
                    .decay = 9.0});
}

void Purchase(Synth& s) {
  s.Bell(0.0, 0.16, kB6, 0.45f);
  // This bell is at 2637 Hz, and its top partial, 5.404 times higher, comes to about 14250 Hz.
  // That is the highest tone in the bank and lies under the 22050 Hz limit of the default sample
  // rate.
  s.Bell(0.08, 0.38, kE6 * 2.0, 0.5f);
  s.Add(Synth::Noise{.start = 0.08,
                     .duration = 0.12,
                     .gain = 0.08f,
                     .cutoff = 9000.0,
                     .cutoffEnd = 6000.0,
                     .decay = 25.0});
}

void LevelUp(Synth& s) {
  const double notes[] = {kC5, kE5, kG5, kC6};
  for (int i = 0; i < 4; ++i) {
    // The steps are 0.09 s apart but last 0.22 s, so neighbours overlap. The last one sounds from
    // 0.27 to 0.49 and so covers the entry of the chord at 0.3.
    s.Add(Synth::Note{.start = 0.09 * i,
                      .duration = 0.22,
                      .freq = notes[i],
                      .gain = 0.4f,
                      .triangle = 0.45f,
                      .attack = 0.006,
                      .decay = 6.0});
  }
  for (double f : {kC5, kE5, kG5, kC6}) {
    // The same four pitches now start together, with a slower attack and decay so that they hold
    // until 0.6 s.
    s.Add(Synth::Note{.start = 0.3,
                      .duration = 0.3,
                      .freq = f,
                      .gain = 0.22f,
                      .triangle = 0.3f,
                      .attack = 0.02,
                      .decay = 3.0,
                      .vibratoHz = 5.5,
                      .vibratoDepth = 0.004});
  }
  s.Bell(0.3, 0.3, kC7, 0.12f);
}

}  // namespace

// The span points at a static array, so it stays valid for the whole run.
std::span<const std::string_view> SoundNames() {
  return kNames;
}

std::shared_ptr<const engine::AudioClip> SynthesizeSound(std::string_view name, int sampleRate) {
  // Each sound has its own noise seed so no two share a burst.
  uint32_t seed = 1;
  // The seed is the name's position counted from 1: "merge" gets 1 and "level_up" gets 10. It is
  // heard just in the sounds that use noise: move, chest_drop, destroy and purchase.
  for (std::string_view n : kNames) {
    if (n == name) {
      break;
    }
    ++seed;
  }
  Synth s(sampleRate, seed);
  if (name == "merge") {
    Merge(s);
  } else if (name == "move") {
    Move(s);
  } else if (name == "chest_drop") {
    ChestDrop(s);
  } else if (name == "chest_open") {
    ChestOpen(s);
  } else if (name == "destroy") {
    Destroy(s);
  } else if (name == "click") {
    Click(s);
  } else if (name == "dialog_appear") {
    DialogAppear(s);
  } else if (name == "dialog_disappear") {
    DialogDisappear(s);
  } else if (name == "purchase") {
    Purchase(s);
  } else if (name == "level_up") {
    LevelUp(s);
  } else {
    // A name outside the list has run through the whole loop above and ends here, with nothing
    // synthesised.
    return nullptr;
  }
  return engine::AudioClip::Make(std::string(name), sampleRate, 1, s.Finish());
}

std::vector<std::shared_ptr<const engine::AudioClip>> SynthesizeAllSounds(int sampleRate) {
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  for (std::string_view name : kNames) {
    clips.push_back(SynthesizeSound(name, sampleRate));
  }
  return clips;
}

}  // namespace platform
