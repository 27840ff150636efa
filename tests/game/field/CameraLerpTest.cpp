/*
 * Tests the camera's glide toward a target position and size, and the resize event it raises on
 * the way. A bare scene holds one camera, and each frame advances the clock by a chosen time
 * before updating, so that the covered share can be computed by hand. SetInstant jumps and stays
 * silent, while SetSmooth stores a goal that later frames approach. The event belongs to zoom
 * alone and ends with the glide, which must finish at high frame rates as well.
 */
#include "game/field/CameraLerp.h"

#include <gtest/gtest.h>

#include "FieldDrawerFixture.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "game/core/EventManager.h"

using namespace game;

namespace field_drawer_test {
namespace {

// A camera with its glide in a bare scene, stepped at a chosen frame time.
struct CameraScene {
  explicit CameraScene(float damp = 4.0f) {
    // Bound before the scene starts, as the components and the lookup of bus below rely on it.
    scene.container().BindMade<EventManager>();
    auto& object = scene.CreateObject("Main Camera");
    object.transform().localPosition = {1.0f, 2.0f, -10.0f};
    camera = &object.AddComponent<engine::Camera>();
    camera->orthographicSize = 5.0f;
    lerp = &object.AddComponent<CameraLerp>();
    lerp->damp = damp;
    scene.Start();
    bus = &scene.container().Get<EventManager>();
    scene.RunStarts();
  }

  // One frame of the components that matter here, with the app's clock advanced.
  void Frame(float seconds = kFrame) {
    // The clock moves first because the glide's step depends on the frame time that Update sees.
    app.time().Advance(seconds);
    scene.RunStarts();
    scene.Update();
  }

  engine::App app;
  engine::Scene scene{app, 1, "camera"};
  EventManager* bus = nullptr;
  engine::Camera* camera = nullptr;
  CameraLerp* lerp = nullptr;
};

// With no goal set, the camera must not drift toward the glide's default values.
TEST(CameraLerpTest, UnframedCameraStaysWhereTheScenePutIt) {
  CameraScene s;
  EventCounter events(*s.bus, {GameEvent::CAMERA_RESIZE});
  for (int i = 0; i < 30; ++i) {
    s.Frame();
  }
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 5.0f);
  EXPECT_FLOAT_EQ(s.camera->transform().position().y, 2.0f);
  EXPECT_EQ(events.Count(GameEvent::CAMERA_RESIZE), 0);
}

TEST(CameraLerpTest, InstantJumpsWithoutOffsetAndAnnouncesNothing) {
  CameraScene s;
  // If the offset were applied, y would end at -3 rather than -4. The frames run afterwards show
  // that the glide does not add it later either.
  s.lerp->offset = {0.0f, 1.0f, 0.0f};
  EventCounter events(*s.bus, {GameEvent::CAMERA_RESIZE});
  s.lerp->SetInstant({3.0f, -4.0f, -10.0f}, 7.0f);
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 7.0f);
  EXPECT_FLOAT_EQ(s.camera->transform().position().y, -4.0f);
  EXPECT_FLOAT_EQ(s.lerp->position.y, -4.0f);
  EXPECT_FLOAT_EQ(s.lerp->cameraSize, 7.0f);
  for (int i = 0; i < 30; ++i) {
    s.Frame();
  }
  EXPECT_FLOAT_EQ(s.camera->transform().position().y, -4.0f);
  EXPECT_EQ(events.Count(GameEvent::CAMERA_RESIZE), 0);
}

TEST(CameraLerpTest, EachFrameCoversDampTimesFrameTimeOfWhatIsLeft) {
  CameraScene s(/*damp=*/6.0f);
  s.lerp->SetSmooth({3.0f, 2.0f, -10.0f}, 8.0f);
  // 6 × 0.05 = 0.3, so the size goes 5 + 0.3 × 3 = 5.9 and x goes 1 + 0.3 × 2 = 1.6.
  s.Frame(0.05f);  // 30 % of the way
  EXPECT_NEAR(s.camera->orthographicSize, 5.9f, 1e-5f);
  EXPECT_NEAR(s.camera->transform().position().x, 1.6f, 1e-5f);
  // 6 × 0.5 = 3 is held to 1. Without that limit the size would overshoot from 5.9 to 12.2.
  s.Frame(0.5f);  // a long frame covers at most everything
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 8.0f);
  EXPECT_FLOAT_EQ(s.camera->transform().position().x, 3.0f);
}

TEST(CameraLerpTest, ZoomIsAnnouncedEveryFrameUntilItArrives) {
  CameraScene s;
  EventCounter events(*s.bus, {GameEvent::CAMERA_RESIZE});
  s.lerp->offset = {0.5f, 0.0f, 0.0f};
  s.lerp->SetSmooth({4.0f, 2.0f, -10.0f}, 3.3f);
  // The smooth goal includes the offset, 4 + 0.5, unlike the instant jump.
  EXPECT_FLOAT_EQ(s.lerp->position.x, 4.5f);

  int glidingFrames = 0;
  // The bound turns a glide that never settles into a failure instead of an endless loop.
  for (int i = 0; i < 600 && s.lerp->Gliding(); ++i) {
    const int before = events.Count(GameEvent::CAMERA_RESIZE);
    s.Frame();
    const int raised = events.Count(GameEvent::CAMERA_RESIZE) - before;
    // The frame that arrives raises nothing, which is why the total below is one less than the
    // number of frames.
    EXPECT_EQ(raised, s.lerp->Gliding() ? 1 : 0) << "frame " << i;
    ++glidingFrames;
  }
  EXPECT_FALSE(s.lerp->Gliding());
  EXPECT_GT(glidingFrames, 30);      // a glide, not a jump
  EXPECT_LT(glidingFrames, 5 * 60);  // settled within five seconds
  EXPECT_EQ(events.Count(GameEvent::CAMERA_RESIZE), glidingFrames - 1);
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 3.3f);
  EXPECT_NEAR(s.camera->transform().position().x, 4.5f, 1e-4f);

  // A settled camera must stay silent in later frames.
  for (int i = 0; i < 60; ++i) {
    s.Frame();
  }
  EXPECT_EQ(events.Count(GameEvent::CAMERA_RESIZE), glidingFrames - 1);
}

TEST(CameraLerpTest, MovingWithoutZoomAnnouncesNothing) {
  CameraScene s;
  EventCounter events(*s.bus, {GameEvent::CAMERA_RESIZE});
  // The size goal equals the current 5, so only the position has a way to go.
  s.lerp->SetSmooth({6.0f, 2.0f, -10.0f}, 5.0f);
  for (int i = 0; i < 180; ++i) {
    s.Frame();
  }
  EXPECT_NEAR(s.camera->transform().position().x, 6.0f, 1e-3f);
  EXPECT_EQ(events.Count(GameEvent::CAMERA_RESIZE), 0);
}

TEST(CameraLerpTest, GlideEndsAtHighFrameRatesToo) {
  // At a thousand frames a second the last steps are smaller than the float spacing of the size.
  CameraScene s;
  EventCounter events(*s.bus, {GameEvent::CAMERA_RESIZE});
  // Each frame covers 4 × 0.001 = 0.4 % of the rest. Floats near 3.3 lie about 2.4e-7 apart, so
  // once the rest is near 3e-5 a step rounds away and the size stands still. The glide needs a way
  // to end that does not rely on further movement.
  s.lerp->SetSmooth({1.0f, 2.0f, -10.0f}, 3.3f);
  int frames = 0;
  // Allows 20 seconds of game time before giving up.
  for (; frames < 20000 && s.lerp->Gliding(); ++frames) {
    s.Frame(0.001f);
  }
  EXPECT_FALSE(s.lerp->Gliding());
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 3.3f);
  const int raised = events.Count(GameEvent::CAMERA_RESIZE);
  for (int i = 0; i < 100; ++i) {
    s.Frame(0.001f);
  }
  EXPECT_EQ(events.Count(GameEvent::CAMERA_RESIZE), raised);
}

TEST(CameraLerpTest, StoppedGameTimeHoldsTheGlide) {
  CameraScene s;
  EventCounter events(*s.bus, {GameEvent::CAMERA_RESIZE});
  s.lerp->SetSmooth({1.0f, 2.0f, -10.0f}, 3.0f);
  // A scale of 0 makes the frame time 0, so nothing moves, yet the glide is unfinished and keeps
  // announcing.
  s.app.time().timeScale = 0.0f;
  for (int i = 0; i < 10; ++i) {
    s.Frame();
  }
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 5.0f);
  EXPECT_EQ(events.Count(GameEvent::CAMERA_RESIZE), 10);  // still on its way
}

}  // namespace
}  // namespace field_drawer_test
