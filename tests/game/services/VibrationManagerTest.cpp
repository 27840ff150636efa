/*
 * Checks that haptic requests reach the app's haptics service only while the switch is on, and
 * that each toggle raises one event on the bus. A recording service lists the kinds played, and an
 * event log on the same bus counts the toggles.
 */
#include "game/services/VibrationManager.h"

#include <gtest/gtest.h>

#include "../economy/EventLog.h"
#include "engine/core/App.h"
#include "game/core/EventManager.h"

using namespace game;

namespace {

class VibrationManagerTest : public ::testing::Test {
 protected:
  VibrationManagerTest() {
    auto recording = std::make_unique<engine::RecordingHaptics>();
    // Taken before the move, which leaves the unique_ptr empty. The manager member already exists
    // when this body runs, so the recorder works only because the manager asks the app for its
    // service at each request.
    haptics = recording.get();
    app.SetHaptics(std::move(recording));
  }

  engine::App app;
  engine::RecordingHaptics* haptics = nullptr;
  EventManager bus;
  economy_test::EventLog log{bus, {GameEvent::OPTIONS_VIBRATION_TOGGLE}};
  VibrationManager vibration{bus, app};
};

TEST_F(VibrationManagerTest, StartsOffAndRequestsNothingWhileOff) {
  EXPECT_FALSE(vibration.enabled);
  vibration.Haptic(engine::HapticKind::Success);
  EXPECT_TRUE(haptics->played.empty());
  EXPECT_TRUE(log.events.empty());
}

TEST_F(VibrationManagerTest, ToggleFlipsTheSwitchAndRaisesItsEventEachTime) {
  vibration.ToggleEnabled();
  EXPECT_TRUE(vibration.enabled);
  // The options dialog's tick after switching on is felt.
  vibration.Haptic(engine::HapticKind::LightImpact);
  vibration.Haptic(engine::HapticKind::HeavyImpact);
  vibration.ToggleEnabled();
  EXPECT_FALSE(vibration.enabled);
  vibration.Haptic(engine::HapticKind::Selection);

  // Selection is absent because it was requested after the second toggle had switched vibration
  // off again.
  EXPECT_EQ(haptics->played, (std::vector<engine::HapticKind>{engine::HapticKind::LightImpact,
                                                              engine::HapticKind::HeavyImpact}));
  EXPECT_EQ(log.Count(GameEvent::OPTIONS_VIBRATION_TOGGLE), 2);
}

TEST_F(VibrationManagerTest, UsesTheHapticsServiceInstalledLater) {
  vibration.enabled = true;
  auto replacement = std::make_unique<engine::RecordingHaptics>();
  engine::RecordingHaptics* later = replacement.get();
  app.SetHaptics(std::move(replacement));
  vibration.Haptic(engine::HapticKind::Success);
  EXPECT_EQ(later->played, (std::vector<engine::HapticKind>{engine::HapticKind::Success}));
}

}  // namespace
