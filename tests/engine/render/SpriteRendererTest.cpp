/*
 * Checks the world rectangles of sprites and the hit test of box colliders under nested
 * transforms. A shared fixture provides a parent and a child, so scale on the parent shows whether
 * the whole chain is applied. Each test sets transforms and component values, then reads bounds or
 * probes points.
 */
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/BoxCollider.h"

namespace engine {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.width, expected.width, 1e-4f);
  EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

// The parent is created first and the child from it, so the child's world position and size depend
// on both transforms.
struct WorldObject {
  App app;
  Scene scene{app, 1, "t"};
  GameObject& parent = scene.CreateObject("Field");
  GameObject& object = parent.CreateChild("Element");
};

TEST(SpriteRenderer, BoundsComeFromSpriteSizePivotAndLossyScale) {
  struct Case {
    const char* name;
    Vector2 pivot;
    Vector3 scale;
    bool flipX;
    Rect expected;
  };
  // A 200 × 100 pixel sprite at 100 ppu is 2 × 1 units; the object is at (3, 4) under a parent
  // scaled by 2 in x.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {1, 1, 1}, false, {1, 3.5f, 4, 1}},
      {"pivot at the bottom left", {0, 0}, {1, 1, 1}, false, {3, 4, 4, 1}},
      {"own scale multiplies", {0.5f, 0.5f}, {0.5f, 3, 1}, false, {2, 2.5f, 2, 3}},
      {"flip mirrors about the pivot", {0, 0}, {1, 1, 1}, true, {-1, 4, 4, 1}},
      {"negative scale mirrors too", {0, 0}, {-1, 1, 1}, false, {-1, 4, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldObject w;
    w.parent.transform().localScale = {2, 1, 1};
    // The parent's scale also stretches the child's offset: 1.5 × 2 = 3, while y stays 4.
    w.object.transform().localPosition = {1.5f, 4, 0};
    w.object.transform().localScale = c.scale;
    SpriteRenderer& sr = w.object.AddComponent<SpriteRenderer>();
    sr.sprite = Sprite::Make("chest", 200, 100, 100.0f, c.pivot);
    sr.flipX = c.flipX;
    // Centred, the sprite is 2 × 2 = 4 wide and starts at 3 - 2 = 1. With the pivot at its left
    // edge, a flip or a negative scale makes it run from -1 to 3, and the width must stay
    // positive.
    ExpectRect(sr.bounds(), c.expected);
  }
}

TEST(SpriteRenderer, WithoutASpriteBoundsAreAnEmptyRectAtThePosition) {
  WorldObject w;
  w.object.transform().localPosition = {1, 2, 0};
  SpriteRenderer& sr = w.object.AddComponent<SpriteRenderer>();
  EXPECT_EQ(sr.bounds(), (Rect{1, 2, 0, 0}));
}

TEST(BoxCollider, OverlapPointFollowsOffsetScaleAndRotation) {
  WorldObject w;
  w.object.transform().localPosition = {5, 5, 0};
  BoxCollider& box = w.object.AddComponent<BoxCollider>();
  box.size = {3, 1};
  box.offset = {0, 1};
  struct Case {
    Vector2 point;
    bool inside;
  };
  // Before rotation: x 3.5..6.5 (scaled parent: 2..8 world), y 5.5..6.5.
  w.parent.transform().localScale = {2, 1, 1};
  w.object.transform().localPosition = {2.5f, 5, 0};
  // The second point is the box's upper left corner, so edges count as inside. The three misses
  // lie just past the right, lower and upper edges.
  for (const Case& c : {Case{{5, 6}, true}, Case{{2, 6.5f}, true}, Case{{8.01f, 6}, false},
                        Case{{5, 5.4f}, false}, Case{{5, 6.6f}, false}}) {
    EXPECT_EQ(box.OverlapPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
  }
  ExpectRect(box.bounds(), {2, 5.5f, 6, 1});

  // A quarter turn stands the box up around the offset turned to (-1, 0): x 3.5..4.5, y 3.5..6.5.
  w.parent.transform().localScale = {1, 1, 1};
  w.object.transform().localPosition = {5, 5, 0};
  // The turn is counterclockwise, so the box's centre moves from (5, 6) to (4, 5).
  w.object.transform().localRotation = 90.0f;
  EXPECT_TRUE(box.OverlapPoint({4, 6.4f}));
  // This point would be inside without the rotation.
  EXPECT_FALSE(box.OverlapPoint({5, 6}));
  EXPECT_FALSE(box.OverlapPoint({2, 5}));
}

TEST(BoxCollider, AFlattenedObjectCannotBeTouched) {
  WorldObject w;
  BoxCollider& box = w.object.AddComponent<BoxCollider>();
  w.object.transform().localScale = {0, 1, 1};
  // With no width left, mapping a point back into the box's space would divide by zero, so even
  // the object's own position must miss.
  EXPECT_FALSE(box.OverlapPoint({0, 0}));
}

}  // namespace
}  // namespace engine
