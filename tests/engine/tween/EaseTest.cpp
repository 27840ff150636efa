/*
 * Checks the easing curves and the punch curve as pure functions of progress from 0 to 1. Eases
 * are compared with known values at a half and a quarter, and looked at near both ends for jumps.
 * The punch curve has no such table: it is sampled finely, and its shape is judged by counting
 * peaks and taking the lowest and highest sample.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::Ease;
using engine::Evaluate;

struct EaseCase {
  Ease ease;
  float half;     // value at t = 0.5
  float quarter;  // value at t = 0.25
};

// The values follow from the usual formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. OutBack
// and OutElastic pass 1 on the way.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f, 0.25f},
    {Ease::InSine, 0.2928932f, 0.0761205f},
    {Ease::OutSine, 0.7071068f, 0.3826834f},
    {Ease::InOutSine, 0.5f, 0.1464466f},
    {Ease::InQuad, 0.25f, 0.0625f},
    {Ease::OutQuad, 0.75f, 0.4375f},
    {Ease::InOutQuad, 0.5f, 0.125f},
    {Ease::InOutCirc, 0.5f, 0.0669873f},
    {Ease::OutBounce, 0.765625f, 0.4726563f},
    {Ease::OutBack, 1.0876975f, 0.8174097f},
    {Ease::OutElastic, 1.015625f, 0.9116117f},
};

TEST(Ease, TableOfKnownValues) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The ends are compared exactly, so a finished tween lands on its target without a rounding
    // error; points between may differ slightly.
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-5f);
  }
}

TEST(Ease, EveryEaseMeetsItsEndsWithoutAJump) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, 0.001f), 0.0f, 0.02f);
    EXPECT_NEAR(Evaluate(c.ease, 0.999f), 1.0f, 0.02f);
  }
}

// Progress is what gets clamped, not the result: both curves used here may go above 1 inside the
// range.
TEST(Ease, ProgressOutsideTheTweenIsClamped) {
  EXPECT_EQ(Evaluate(Ease::OutBack, -0.5f), 0.0f);
  EXPECT_EQ(Evaluate(Ease::OutElastic, 1.5f), 1.0f);
}

// Samples the punch curve finely.
std::vector<float> PunchSamples(int vibrato, float elasticity) {
  std::vector<float> out;
  // 2001 samples include both t = 0 and t = 1, so the first and last can be tested as the curve's
  // ends.
  for (int i = 0; i <= 2000; ++i) {
    out.push_back(engine::PunchOffset(static_cast<float>(i) / 2000.0f, vibrato, elasticity));
  }
  return out;
}

int Peaks(const std::vector<float>& s) {
  int peaks = 0;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    // Strictly above the left neighbour but only at least equal to the right one, so a top made of
    // two equal samples counts once. Swings below zero are left out.
    peaks += s[i] > 0.0f && s[i] > s[i - 1] && s[i] >= s[i + 1];
  }
  return peaks;
}

TEST(Punch, VibratoIsTheNumberOfSwingsOutAndElasticityTheSwingBack) {
  struct Case {
    int vibrato;
    float elasticity;
    int peaks;
    bool passesStart;
  };
  // A vibrato of 0 still gives one swing out, and with no swing back even a large elasticity has
  // no effect.
  const Case cases[] = {{10, 1.0f, 10, true},
                        {5, 0.3f, 5, true},
                        {5, 0.0f, 5, false},
                        {0, 10.0f, 1, false},
                        {1, 1.0f, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vibrato);
    const std::vector<float> s = PunchSamples(c.vibrato, c.elasticity);
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
    EXPECT_EQ(Peaks(s), c.peaks);
    float lowest = 0.0f;
    float highest = 0.0f;
    for (float v : s) {
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    EXPECT_LE(highest, 1.0f);
    EXPECT_GT(highest, 0.5f);
    EXPECT_EQ(lowest < -0.01f, c.passesStart);
  }
}

TEST(Punch, SwingBackIsScaledByElasticity) {
  float full = 0.0f;
  float third = 0.0f;
  for (float v : PunchSamples(5, 1.0f)) {
    full = std::min(full, v);
  }
  for (float v : PunchSamples(5, 0.3f)) {
    third = std::min(third, v);
  }
  // Both curves have the same vibrato, so their lowest points differ only by the elasticity
  // factor.
  EXPECT_NEAR(third, 0.3f * full, 1e-3f);
}

}  // namespace
