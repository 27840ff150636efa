/*
 * Checks how anchors, pivot, sizeDelta and anchored position turn into a size, a local position
 * and a rectangle in screen pixels. Each test builds a small scene through UiScene, sets fields on
 * its rectangles and compares what the getters and the Transform's localPosition then report. A
 * rule running through them is which position wins: the anchored one survives a resize or change
 * of parent, while a localPosition written afterwards replaces it. The later tests go through a
 * Canvas, for its scale, the screen size and the agreement between its layout pass and SyncChain.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

using ui_test::UiScene;

// EXPECT_FLOAT_EQ allows only a few units in the last place, so an expected 0 must come out as
// practically exact zero.
void ExpectVec(Vector2 actual, Vector2 expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
}

// Uses an absolute tolerance instead, which leaves room for the rounding of scaled coordinates in
// the hundreds.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// One row of the layout table. The size is the anchor span times the parent's size plus sizeDelta,
// and the own rect starts at minus pivot times size. The local position is the anchor point plus
// the anchored offset; between stretched anchors that point lies at the pivot's fraction. In the
// bottom-right row the anchor is at (200, -100), so an offset of (-30, 15) gives (170, -85), and
// the rect starts at -0.5 * 40 = -20.
struct LayoutCase {
  const char* name;
  Vector2 anchorMin;
  Vector2 anchorMax;
  Vector2 pivot;
  Vector2 sizeDelta;
  Vector2 anchored;
  Vector2 expectedSize;
  Vector2 expectedLocal;  // pivot position in the parent's space (parent pivot at its centre)
  Rect expectedRect;      // own rect, pivot at the origin
};

// Parent: 400 × 200 with its pivot at its centre, so its rect is (-200, -100, 400, 200).
const LayoutCase kLayoutCases[] = {
    {"centre anchors use sizeDelta as the size",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {0, 0},
     {100, 50},
     {0, 0},
     {-50, -25, 100, 50}},
    {"stretched anchors add sizeDelta to the span",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-20, -10},
     {0, 0},
     {380, 190},
     {0, 0},
     {-190, -95, 380, 190}},
    {"top-left anchor and pivot, offset inwards",
     {0, 1},
     {0, 1},
     {0, 1},
     {50, 50},
     {10, -10},
     {50, 50},
     {-190, 90},
     {0, -50, 50, 50}},
    {"top edge stretched, pivot at the top",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 60},
     {0, 0},
     {400, 60},
     {0, 100},
     {-200, -60, 400, 60}},
    {"pivot at the lower right shifts the rect",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {1, 0},
     {100, 50},
     {0, 0},
     {100, 50},
     {0, 0},
     {-100, 0, 100, 50}},
    {"bottom-right anchor, pivot between the anchors",
     {1, 0},
     {1, 0},
     {0.5f, 0.5f},
     {40, 20},
     {-30, 15},
     {40, 20},
     {170, -85},
     {-20, -10, 40, 20}},
};

TEST(RectTransform, LaysOutAgainstTheParentRect) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    GameObject& parentObject = ui.scene.CreateObject("Parent");
    RectTransform& parent = parentObject.AddComponent<RectTransform>();
    // The parent hangs under no other rectangle, so sizeDelta alone is its size.
    parent.sizeDelta = {400, 200};
    GameObject& childObject = parentObject.CreateChild("Child");
    RectTransform& child = childObject.AddComponent<RectTransform>();
    child.anchorMin = c.anchorMin;
    child.anchorMax = c.anchorMax;
    child.pivot = c.pivot;
    child.sizeDelta = c.sizeDelta;
    child.SetAnchoredPosition(c.anchored);

    ExpectVec(child.size(), c.expectedSize);
    // Read from the Transform without an explicit Sync, so the calls above must already have
    // placed the child.
    ExpectVec({childObject.transform().localPosition.x, childObject.transform().localPosition.y},
              c.expectedLocal);
    ExpectRect(child.rect(), c.expectedRect);
    // Reading back must give the offset that was set: the child's own placement must not be taken
    // for a move from outside.
    ExpectVec(child.anchoredPosition(), c.anchored);
  }
}

// The header hangs from the top edge. With a height of 200 that edge is at 100, so -10 gives 90;
// with 400 it is at 200 and gives 190. Its width follows the parent because the anchors span it
// fully and sizeDelta.x is 0.
TEST(RectTransform, AnchoredPositionHoldsWhenTheParentResizes) {
  UiScene ui;
  RectTransform& parent = UiScene::MakeRect(ui.scene.CreateObject("Root"), "Panel", {}, {400, 200});
  GameObject& header = parent.gameObject().CreateChild("Header");
  RectTransform& rt = header.AddComponent<RectTransform>();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, 40};
  rt.SetAnchoredPosition({0, -10});
  EXPECT_FLOAT_EQ(header.transform().localPosition.y, 90.0f);

  parent.sizeDelta = {600, 400};
  // The new parent size was only assigned to a field; Sync places the header against it before
  // localPosition is read.
  rt.Sync();

  EXPECT_FLOAT_EQ(header.transform().localPosition.y, 190.0f);
  ExpectVec(rt.anchoredPosition(), {0, -10});
  EXPECT_FLOAT_EQ(rt.width(), 600.0f);
}

TEST(RectTransform, ALocalPositionWrittenDirectlyBecomesTheAnchoredPosition) {
  UiScene ui;
  RectTransform& parent = UiScene::MakeRect(ui.scene.CreateObject("Root"), "Panel", {}, {400, 200});
  GameObject& row = parent.gameObject().CreateChild("Row");
  RectTransform& rt = row.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 1};
  rt.SetAnchoredPosition({0, -50});

  // As a tween of the transform or "put the row at local 0" does.
  row.transform().localPosition = {0, 0, 0};

  // The anchor is at y = 100, so local 0 is an offset of -100. The check after it makes sure that
  // reading adopted the written position rather than putting the row back at the old offset, which
  // was local 50.
  ExpectVec(rt.anchoredPosition(), {0, -100});
  EXPECT_FLOAT_EQ(row.transform().localPosition.y, 0.0f);
}

TEST(RectTransform, AReparentedRectKeepsItsAnchoredPosition) {
  UiScene ui;
  GameObject& root = ui.scene.CreateObject("Root");
  RectTransform& a = UiScene::MakeRect(root, "A", {}, {400, 200});
  RectTransform& b = UiScene::MakeRect(root, "B", {}, {100, 100});
  GameObject& item = a.gameObject().CreateChild("Item");
  RectTransform& rt = item.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.SetAnchoredPosition({10, 10});
  // An assertion that stops the test, since the later checks mean nothing if the item doesn't
  // start at -200 + 10.
  ASSERT_FLOAT_EQ(item.transform().localPosition.x, -190.0f);

  item.SetParent(&b.gameObject());
  ExpectVec(rt.anchoredPosition(), {10, 10});
  EXPECT_FLOAT_EQ(item.transform().localPosition.x, -50.0f + 10.0f);

  // Put at the new parent's pivot right after the move, as the shop does with its rows.
  item.SetParent(&a.gameObject());
  // Nothing is read between the change of parent and this write, so the written position has to
  // win over the rule that keeps the offset. The lower-left corner of A is (-200, -100), which
  // makes local 0 an offset of (200, 100).
  item.transform().localPosition = {0, 0, 0};
  ExpectVec(rt.anchoredPosition(), {200, 100});
}

// A position set before the component exists counts as the offset, unlike one written to a placed
// rectangle. The anchors are then moved to the corner (200, 100), giving local (190, 80); read as
// a local position, the same numbers would have made the offset (-210, -120).
TEST(RectTransform, AFreshRectTakesItsBuiltLocalPositionAsAnchoredPosition) {
  UiScene ui;
  RectTransform& parent = UiScene::MakeRect(ui.scene.CreateObject("Root"), "Panel", {}, {400, 200});
  GameObject& badge = parent.gameObject().CreateChild("Badge");
  badge.transform().localPosition = {-10, -20, 0};
  RectTransform& rt = badge.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {1, 1};

  ExpectVec(rt.anchoredPosition(), {-10, -20});
  EXPECT_FLOAT_EQ(badge.transform().localPosition.x, 200.0f - 10.0f);
  EXPECT_FLOAT_EQ(badge.transform().localPosition.y, 100.0f - 20.0f);
}

// Across, the anchors span all 1000 units, so sizeDelta has to make up the difference: 800 - 1000
// = -200. Down, they coincide, and sizeDelta is the length itself.
TEST(RectTransform, SetSizeWithCurrentAnchorsGivesTheWantedLength) {
  UiScene ui;
  RectTransform& parent =
      UiScene::MakeRect(ui.scene.CreateObject("Root"), "Panel", {}, {1000, 200});
  RectTransform& bar = UiScene::MakeRect(parent.gameObject(), "Bar", {}, {0, 50});
  bar.anchorMin = {0, 0.5f};
  bar.anchorMax = {1, 0.5f};

  bar.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 800);
  bar.SetSizeWithCurrentAnchors(RectAxis::Vertical, 70);

  EXPECT_FLOAT_EQ(bar.width(), 800.0f);
  EXPECT_FLOAT_EQ(bar.sizeDelta.x, -200.0f);
  EXPECT_FLOAT_EQ(bar.height(), 70.0f);
}

TEST(RectTransform, WorldRectIsInScreenPixelsThroughTheCanvasScale) {
  UiScene ui;
  Canvas& canvas = ui.MakeCanvas("Hud");
  RectTransform& button = UiScene::MakeRect(canvas.gameObject(), "Button", {100, 200}, {200, 100});
  GameObject& corner = canvas.gameObject().CreateChild("Corner");
  RectTransform& cornerRt = corner.AddComponent<RectTransform>();
  cornerRt.anchorMin = cornerRt.anchorMax = cornerRt.pivot = {1, 1};
  cornerRt.sizeDelta = {100, 100};
  ui.scene.Start();

  // Canvas 1080 × 1920 units on 540 × 960 pixels.
  ExpectRect(button.WorldRect(), {270 + 50 - 50, 480 + 100 - 25, 100, 50});
  // 100 units are 50 pixels at this scale, and the pivot in the upper right corner sits on the
  // screen's own corner.
  ExpectRect(cornerRt.WorldRect(), {540 - 50, 960 - 50, 50, 50});
  // A local scale of the object scales its pixels too.
  button.transform().localScale = {2, 2, 1};
  // The growth is about the pivot: the centre stays at (320, 580) while 100 × 50 pixels become 200
  // × 100.
  ExpectRect(button.WorldRect(), {320 - 100, 580 - 50, 200, 100});
}

TEST(RectTransform, TheRootCanvasRectFollowsTheScreen) {
  UiScene ui;
  Canvas& canvas = ui.MakeCanvas("Hud");
  RectTransform& stretched = UiScene::MakeRect(canvas.gameObject(), "Full", {}, {});
  stretched.Stretch();
  ui.scene.Start();
  ExpectRect(stretched.WorldRect(), {0, 0, 540, 960});

  // Turned on its side, the screen's shorter side is its height, so 540 pixels now stand for 1920
  // units. No layout call follows: WorldRect itself has to pick up the new size and scaler
  // setting.
  ui.screen.SetSize(960, 540);
  canvas.scaler.matchShorterSide = true;

  ExpectRect(stretched.WorldRect(), {0, 0, 960, 540});
  EXPECT_NEAR(stretched.height(), 1920.0f, 1e-2f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The canvas lays its tree out in one pass from the root, handing each rectangle its parent's:
// every rectangle lands exactly where asking up its own chain (SyncChain) puts it, through
// stretched and pinned anchors, pivots, an object without a rectangle in between (its children
// get no parent rectangle), and a resize of a panel between two frames.
TEST(RectTransform, TheCanvasLayoutPassPlacesEveryRectangleAsItsOwnChainDoes) {
  UiScene ui;
  Canvas& canvas = ui.MakeCanvas("Canvas");
  RectTransform& panel = UiScene::MakeRect(canvas.gameObject(), "Panel", {30, -40}, {600, 400});
  panel.pivot = {0.2f, 0.7f};
  GameObject& header = panel.gameObject().CreateChild("Header");
  RectTransform& headerRect = header.AddComponent<RectTransform>();
  headerRect.anchorMin = {0, 1};
  headerRect.anchorMax = {1, 1};
  headerRect.pivot = {0.5f, 1};
  headerRect.sizeDelta = {-20, 60};
  headerRect.SetAnchoredPosition({5, -8});
  RectTransform& title = UiScene::MakeRect(header, "Title", {-12, 3}, {200, 40});
  // Partly stretched on both axes, so the title depends on the header's size, which in turn
  // depends on the panel's. With the panel 600 wide the header is 600 - 20 = 580 and the title 0.5
  // * 580 + 200 = 490.
  title.anchorMin = {0.1f, 0.2f};
  title.anchorMax = {0.6f, 0.9f};
  GameObject& group = panel.gameObject().CreateChild("Group");  // no rectangle of its own
  RectTransform& loose = UiScene::MakeRect(group, "Loose", {70, 20}, {80, 30});
  loose.anchorMin = {0, 0};
  loose.anchorMax = {1, 1};
  RectTransform& deep = UiScene::MakeRect(title.gameObject(), "Deep", {1, 2}, {10, 10});
  deep.pivot = {1, 0};
  ui.scene.Start();

  const RectTransform* all[] = {&panel, &headerRect, &title, &loose, &deep};
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame == 0 ? "as built" : "after the panel grew");
    canvas.Layout();
    // Holds copies taken for all rectangles before the first SyncChain, because both ways of
    // placing write to the same transforms.
    std::vector<Vector3> laidOut;
    for (const RectTransform* rt : all) {
      laidOut.push_back(rt->transform().localPosition);
    }
    for (const RectTransform* rt : all) {
      rt->SyncChain();
    }
    for (size_t i = 0; i < std::size(all); ++i) {
      const Vector3& own = all[i]->transform().localPosition;
      EXPECT_FLOAT_EQ(laidOut[i].x, own.x) << all[i]->gameObject().name();
      EXPECT_FLOAT_EQ(laidOut[i].y, own.y) << all[i]->gameObject().name();
    }
    // Takes effect in the second round, where Layout must notice the new size by itself. The
    // header becomes 780 wide and the title 590.
    panel.sizeDelta = {800, 500};
  }
  // The loose rectangle's parent has none: its stretched anchors give it sizeDelta alone.
  ExpectVec(loose.size(), {80, 30});
  // Without a parent rectangle the anchored offset is the local position, and the panel's growth
  // has not moved it.
  ExpectVec({loose.transform().localPosition.x, loose.transform().localPosition.y}, {70, 20});
}

}  // namespace
}  // namespace engine
