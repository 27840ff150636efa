/*
 * Synthesizes the game's sounds and measures the samples directly, without playing them. The
 * checks cover length, loudness, quiet ends, how alike the clips are, and whether the same name
 * and rate give the same samples.
 */
#include "platform/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// The normalised correlation of two clips over their common length: 1 for the same waveform.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  const size_t n = std::min(a.size(), b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    // Sums in double, because sums of 16-bit products over a whole clip can overflow an int.
    ab += double(a[i]) * b[i];
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
  }
  // A silent clip gives 0 instead of a division by zero.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST(SoundBank, EveryClipIsShortLoudEnoughUnclippedAndStartsAndEndsSilent) {
  const auto names = platform::SoundNames();
  ASSERT_EQ(names.size(), 10u);
  for (std::string_view name : names) {
    const auto clip = platform::SynthesizeSound(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GE(clip->duration(), 0.05) << name;
    EXPECT_LE(clip->duration(), 0.6) << name;
    const auto& s = *clip->samples;
    int peak = 0;
    for (int16_t v : s) {
      peak = std::max(peak, std::abs(int(v)));
    }
    // Staying below the largest 16-bit value shows that no sample was cut off at full scale.
    EXPECT_LT(peak, 32767) << name;
    EXPECT_GT(peak, 12000) << name;
    // No click at either end: the first and last few milliseconds rise from and fall to silence.
    EXPECT_LT(std::abs(int(s.front())), 100) << name;
    EXPECT_LT(std::abs(int(s.back())), 100) << name;
    // At 44100 Hz the last 40 samples last just under a millisecond.
    for (size_t i = 0; i < 40; ++i) {
      EXPECT_LT(std::abs(int(s[s.size() - 1 - i])), 2500) << name << " sample -" << i;
    }
  }
}

TEST(SoundBank, ClipsAreDistinct) {
  const auto clips = platform::SynthesizeAllSounds();
  for (size_t i = 0; i < clips.size(); ++i) {
    for (size_t j = i + 1; j < clips.size(); ++j) {
      // The absolute value also catches an inverted copy, which would correlate at -1.
      EXPECT_LT(std::abs(Correlation(*clips[i]->samples, *clips[j]->samples)), 0.6)
          << clips[i]->name << " vs " << clips[j]->name;
    }
  }
}

TEST(SoundBank, SynthesisIsDeterministicAndFollowsTheRate) {
  const auto a = platform::SynthesizeSound("merge");
  const auto b = platform::SynthesizeSound("merge");
  EXPECT_EQ(*a->samples, *b->samples);
  const auto low = platform::SynthesizeSound("merge", 22050);
  EXPECT_EQ(low->sampleRate, 22050);
  // Half the rate must mean about half the samples, not a clip of another length.
  EXPECT_NEAR(low->duration(), a->duration(), 0.001);
  EXPECT_FALSE(platform::SynthesizeSound("explosion"));
}

}  // namespace
