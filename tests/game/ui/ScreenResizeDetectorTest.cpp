#include "game/ui/ScreenResizeDetector.h"

#include <gtest/gtest.h>

#include "HudFixture.h"

using namespace game;

namespace {

using ui_test::HudFixture;

struct ResizeFixture {
  ResizeFixture() : events(*f.bus, {GameEvent::SCREEN_RESIZED}) {
    auto o = std::make_unique<engine::GameObject>("ScreenResizeDetector");
    o->AddComponent<ScreenResizeDetector>();
    f.Add<ScreenResizeDetector>(std::move(o), /*underCanvas=*/false);
  }
  int Resizes() const { return events.Count(GameEvent::SCREEN_RESIZED); }
  // Frames until the next SCREEN_RESIZED, or -1 when none comes within a second.
  int FramesToNextResize() {
    const int before = Resizes();
    for (int frame = 1; frame <= 60; ++frame) {
      f.Frame();
      if (Resizes() > before) {
        return frame;
      }
    }
    return -1;
  }

  HudFixture f;
  field_test::EventRecorder events;
};

TEST(ScreenResizeDetectorTest, EveryListenerHearsOneResizeJustAfterTheSceneStarts) {
  ResizeFixture r;
  const int frames = r.FramesToNextResize();
  // 0.1 seconds from the first frame, at 60 frames a second.
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 7);
  r.f.Run(2.0f);
  EXPECT_EQ(r.Resizes(), 1);
}

TEST(ScreenResizeDetectorTest, ARotationRaisesExactlyOneResizeATenthOfASecondLater) {
  ResizeFixture r;
  r.f.Run(1.0f);
  ASSERT_EQ(r.Resizes(), 1);
  r.f.screen.SetSize(960, 540);
  const int frames = r.FramesToNextResize();
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 7);
  r.f.Run(1.0f);
  EXPECT_EQ(r.Resizes(), 2);
}

TEST(ScreenResizeDetectorTest, AResizeSpreadOverFramesRaisesOnePerChangedFrame) {
  ResizeFixture r;
  r.f.Run(1.0f);
  for (int width = 600; width < 900; width += 100) {  // three frames of a window being dragged
    r.f.screen.SetSize(width, 960);
    r.f.Frame();
  }
  r.f.Frame();  // a frame without change
  r.f.Run(1.0f);
  EXPECT_EQ(r.Resizes(), 1 + 3);
}

}  // namespace
