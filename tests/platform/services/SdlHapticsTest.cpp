/*
 * Checks haptic feedback when no controller is attached: a request of any listed kind must pass
 * without effect, yet still map to a rumble with a duration. RumbleFor is static, so strengths can
 * be compared without a device.
 */
#include "platform/services/SdlHaptics.h"

#include <gtest/gtest.h>

#include "platform/SdlHeadless.h"

namespace {

TEST(SdlHaptics, WithoutAControllerRequestsDoNothing) {
  // The headless drivers are chosen before the haptics object exists, so it starts up under them.
  platform::UseHeadlessSdlDrivers();
  platform::SdlHaptics haptics;
  for (auto kind :
       {engine::HapticKind::Selection, engine::HapticKind::Success, engine::HapticKind::Warning,
        engine::HapticKind::Failure, engine::HapticKind::LightImpact,
        engine::HapticKind::MediumImpact, engine::HapticKind::HeavyImpact}) {
    haptics.Play(kind);
    EXPECT_GT(platform::SdlHaptics::RumbleFor(kind).milliseconds, 0u);
  }
  EXPECT_FALSE(haptics.hasController());
  // Impacts grow with their weight.
  using K = engine::HapticKind;
  EXPECT_LT(platform::SdlHaptics::RumbleFor(K::LightImpact).low,
            platform::SdlHaptics::RumbleFor(K::MediumImpact).low);
  EXPECT_LT(platform::SdlHaptics::RumbleFor(K::MediumImpact).low,
            platform::SdlHaptics::RumbleFor(K::HeavyImpact).low);
}

}  // namespace
