/*
 * Checks how an orthographic camera maps between screen pixels and world units, and how a screen
 * tracks its size and safe area. The camera tests share a fixture that binds a 540 × 960 screen in
 * the scene's container and starts the scene, then they query the camera directly. The screen test
 * needs no scene; it takes one object through successive changes, so its later expectations depend
 * on the earlier steps.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Members are built in declaration order: the scene takes the app, the object comes from the scene
// and the camera from the object, so reordering them would use something not yet built.
struct CameraScene {
  App app;
  Screen screen{540, 960};
  Scene scene{app, 1, "t"};
  GameObject& object = scene.CreateObject("Main Camera");
  Camera& camera = object.AddComponent<Camera>();

  CameraScene() {
    scene.container().BindInstance<Screen>(screen);
    object.transform().localPosition = {2, 3, -10};
    camera.orthographicSize = 4;
    scene.Start();
  }
};

TEST(Camera, OrthographicSizeIsHalfTheViewHeight) {
  CameraScene s;
  // A size of 4 gives 8 units over 960 pixels, or 120 pixels a unit, so the view spans x
  // -0.25..4.25 and y -1..7 around (2, 3).
  const Rect view = s.camera.ViewRect();
  EXPECT_FLOAT_EQ(view.height, 8.0f);
  EXPECT_FLOAT_EQ(view.width, 8.0f * 540.0f / 960.0f);
  EXPECT_FLOAT_EQ(view.Center().x, 2.0f);
  EXPECT_FLOAT_EQ(view.Center().y, 3.0f);

  // Screen corners and centre, pixels from the lower left with y up.
  const Vector3 centre = s.camera.ScreenToWorldPoint({270, 480});
  EXPECT_FLOAT_EQ(centre.x, 2.0f);
  EXPECT_FLOAT_EQ(centre.y, 3.0f);
  EXPECT_FLOAT_EQ(centre.z, 0.0f);
  const Vector3 top = s.camera.ScreenToWorldPoint({270, 960});
  EXPECT_FLOAT_EQ(top.y, 7.0f);
  const Vector3 lowerLeft = s.camera.ScreenToWorldPoint({0, 0});
  EXPECT_FLOAT_EQ(lowerLeft.x, 2.0f - 2.25f);
  EXPECT_FLOAT_EQ(lowerLeft.y, -1.0f);
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
  CameraScene s;
  for (Vector2 p :
       {Vector2{0, 0}, Vector2{540, 960}, Vector2{123.5f, 800.25f}, Vector2{-40, 1200}}) {
    // The last point lies off the screen, so neither conversion may clamp its input.
    const Vector2 back = s.camera.WorldToScreenPoint(s.camera.ScreenToWorldPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
  // Zoomed out to 16 × 9 units, a unit covers 60 pixels.
  s.camera.orthographicSize = 8;
  const Vector2 onScreen = s.camera.WorldToScreenPoint({4, 7, 0});
  EXPECT_NEAR(onScreen.x, 270.0f + 2.0f * 60.0f, 1e-3f);
  EXPECT_NEAR(onScreen.y, 480.0f + 4.0f * 60.0f, 1e-3f);
}

TEST(Camera, MainIsTheFirstActiveEnabledCamera) {
  CameraScene s;
  GameObject& other = s.scene.CreateObject("Other");
  Camera& second = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(s.scene), &s.camera);
  // Disabling the component and deactivating its object each rule a camera out; with none left the
  // result is null.
  s.camera.SetEnabled(false);
  EXPECT_EQ(Camera::Main(s.scene), &second);
  other.SetActive(false);
  EXPECT_EQ(Camera::Main(s.scene), nullptr);
}

TEST(Screen, OrientationSafeAreaAndChanges) {
  Screen screen(1080, 1920, 480);
  EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1080, 1920}));
  const uint32_t start = screen.changeCount();

  screen.SetSafeAreaInsets(0, 80, 0, 40);  // a notch at the top, a bar at the bottom
  EXPECT_EQ(screen.safeArea(), (Rect{0, 40, 1080, 1800}));
  screen.SetSize(1920, 1080);
  EXPECT_EQ(screen.orientation(), ScreenOrientation::Landscape);
  // The insets outlive the resize and apply to the new height: 1080 - 80 - 40 = 960.
  EXPECT_EQ(screen.safeArea(), (Rect{0, 40, 1920, 960}));
  screen.SetSize(1080, 1080);
  EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);  // square counts as portrait
  EXPECT_EQ(screen.changeCount(), start + 3);

  screen.SetSize(1080, 1080);  // no change, no count
  EXPECT_EQ(screen.changeCount(), start + 3);

  screen.SetSafeArea({10, 20, 1000, 1000});
  EXPECT_EQ(screen.safeArea(), (Rect{10, 20, 1000, 1000}));

  screen.SetSize(0, -5);  // a minimised window
  // Both sizes are raised to at least 1, whether zero or negative was given.
  EXPECT_EQ(screen.width(), 1);
  EXPECT_EQ(screen.height(), 1);
  EXPECT_EQ(Screen(10, 10, 0).effectiveDpi(), 160.0f);
}

}  // namespace
}  // namespace engine
