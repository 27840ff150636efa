#include <gtest/gtest.h>

#include "FieldDrawerFixture.h"
#include "engine/render/Bounds.h"
#include "game/field/FieldDrawer.h"

using namespace game;

namespace field_drawer_test {
namespace {

// Cells added to the 3 x 3 field before drawing, and what the camera must aim at.
struct Framing {
  const char* name;
  int extraCells;
  int screenWidth, screenHeight;
  float bottomInset;  // pixels
  engine::Vector2 centre;
  float size;
};

// The frame runs from the shallow layer's origin (the top-left cell) to the bottom edge, at one
// unit per cell: a 3 x 3 field covers x 0..3 and y -2..1; one more column cell widens it to x 4,
// a fourth row lowers it to y -3.
const Framing kFramings[] = {
    {"portrait", 0, 1080, 1920, 0.0f, {1.5f, -0.5f}, 3.3f},
    {"landscape", 0, 1920, 1080, 0.0f, {1.5f, -0.5f}, 3.3f},
    {"square", 0, 1080, 1080, 0.0f, {1.5f, -0.5f}, 3.3f},
    {"bottom bar", 0, 1080, 1920, 48.0f, {1.5f, -0.5f}, 4.3f},
    {"new column", 1, 1080, 1920, 0.0f, {2.0f, -0.5f}, 4.4f},
    {"new row", 4, 1920, 1080, 0.0f, {2.0f, -1.0f}, 4.4f},
};

TEST(FieldDrawerCameraTest, FramesTheWholeFieldWithAMargin) {
  for (const Framing& f : kFramings) {
    SCOPED_TRACE(f.name);
    FieldDrawerScene s({.screenWidth = f.screenWidth, .screenHeight = f.screenHeight});
    s.screen.SetSafeAreaInsets(0.0f, 0.0f, 0.0f, f.bottomInset);
    for (int i = 0; i < f.extraCells; ++i) {
      s.field->NewCell(false);
    }
    s.drawer->smoothCameraMovement = false;
    s.drawer->Draw();
    EXPECT_FLOAT_EQ(s.lerp->cameraSize, f.size);
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, f.size);
    const engine::Vector3 p = s.camera->transform().position();
    EXPECT_FLOAT_EQ(p.x, f.centre.x);
    EXPECT_FLOAT_EQ(p.y, f.centre.y);
    EXPECT_FLOAT_EQ(p.z, -10.0f);  // the camera keeps its depth
  }
}

TEST(FieldDrawerCameraTest, TheWholeFieldIsInViewInBothOrientations) {
  for (auto [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
    FieldDrawerScene s({.screenWidth = width, .screenHeight = height});
    s.field->NewCell(false);
    s.drawer->smoothCameraMovement = false;
    s.drawer->Draw();
    const engine::Rect view = s.camera->ViewRect(s.screen);
    const engine::Bounds field = s.ground->localBounds();
    EXPECT_LE(view.x, field.min.x) << width << "x" << height;
    EXPECT_GE(view.x + view.width, field.max.x) << width << "x" << height;
    EXPECT_LE(view.y, field.min.y) << width << "x" << height;
    EXPECT_GE(view.y + view.height, field.max.y) << width << "x" << height;
  }
}

TEST(FieldDrawerCameraTest, SmoothFramingGlidesAndAddsTheOffset) {
  FieldDrawerScene s;
  s.drawer->smoothCameraMovement = false;
  s.drawer->Draw();  // the start-up draw jumps
  s.lerp->offset = {0.0f, 0.5f, 0.0f};
  s.drawer->smoothCameraMovement = true;
  s.field->NewCell(false);
  s.drawer->Draw();
  EXPECT_FLOAT_EQ(s.lerp->cameraSize, 4.4f);
  EXPECT_FLOAT_EQ(s.lerp->position.y, 0.0f);          // -0.5 plus the offset
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 3.3f);  // not there yet
  s.Run(5.0f);
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 4.4f);
  EXPECT_NEAR(s.camera->transform().position().y, 0.0f, 1e-4f);
}

TEST(FieldDrawerCameraTest, ScreenResizeReframesTheField) {
  FieldDrawerScene s;
  s.drawer->smoothCameraMovement = false;
  s.drawer->Draw();
  s.lerp->SetInstant({9.0f, 9.0f, -10.0f}, 1.0f);
  s.screen.SetSafeAreaInsets(0.0f, 0.0f, 0.0f, 30.0f);
  s.bus->TriggerEvent(GameEvent::SCREEN_RESIZED);
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 4.3f);
  EXPECT_FLOAT_EQ(s.camera->transform().position().x, 1.5f);
}

TEST(FieldDrawerCameraTest, TileBaseReframesAtOnce) {
  FieldDrawerScene s;
  s.drawer->smoothCameraMovement = false;
  s.drawer->Draw();
  s.drawer->DrawTileBase(s.field->NewCell(false));  // (3, 0) gets its edge
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 4.4f);
}

TEST(FieldDrawerCameraTest, NothingToFrameLeavesTheCameraWhereItIs) {
  FieldDrawerScene s({.fieldHeight = 0});
  s.lerp->SetInstant({1.0f, 2.0f, -10.0f}, 5.0f);
  s.drawer->smoothCameraMovement = false;
  s.drawer->Draw();
  s.bus->TriggerEvent(GameEvent::SCREEN_RESIZED);
  s.Steps(10);
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 5.0f);
  EXPECT_FLOAT_EQ(s.camera->transform().position().y, 2.0f);
}

}  // namespace
}  // namespace field_drawer_test
