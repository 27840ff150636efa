/*
 * Scrolling is checked by where the content's anchored position ends up after a normalized
 * position is set, a drag, a ScrollTo, a tween-like write or a turn of the wheel. Whatever the
 * source, the result has to stay within the range left by content size minus view size. Drags are
 * given in screen pixels and results read in canvas units, so distances double on this screen.
 * Most tests call the scroll rect directly, while one wheel test goes through Input and its hit
 * testing.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

using ui_test::UiScene;

// A 400 × 400 unit viewport (200 × 200 pixels) over a vertical list 1000 units tall, hung from
// its top edge. The content can move up by 600 units.
struct VerticalList : UiScene {
  // Members are initialised in the order they are declared, and each uses the ones before it. The
  // content must stay last because MakeContent uses both the view and the scroll rect.
  Canvas& canvas = MakeCanvas("Hud");
  RectTransform& view = MakeRect(canvas.gameObject(), "Scroll", {}, {400, 400});
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  RectTransform& content = MakeContent(1000);

  // Anchors and pivot lie on the top edge, so the anchored y is the distance scrolled: 0 at the
  // top and 600 at the bottom.
  RectTransform& MakeContent(float height) {
    GameObject& o = view.gameObject().CreateChild("Content");
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {0, height};
    rt.SetAnchoredPosition({0, 0});
    scroll.SetContent(&rt);
    scroll.horizontal = false;
    return rt;
  }

  // The distance is measured downwards from the content's top edge and negated because y points
  // up.
  RectTransform& Row(float top) {
    GameObject& o = content.gameObject().CreateChild("Row");
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {400, 100};
    rt.SetAnchoredPosition({0, -top});
    return rt;
  }

  // One event object passes through the three drag calls in their usual order. Each call to this
  // helper is a complete drag that starts from where the content was left.
  void Drag(Vector2 from, Vector2 to) {
    PointerEventData e;
    e.screenPosition = from;
    e.pressScreenPosition = from;
    scroll.OnBeginDrag(e);
    e.screenPosition = to;
    e.dragging = true;
    scroll.OnDrag(e);
    scroll.OnEndDrag(e);
  }
};

TEST(ScrollRect, VerticalNormalizedPositionIsOneAtTheTopAndZeroAtTheBottom) {
  VerticalList list;
  list.scene.Start();
  EXPECT_FLOAT_EQ(list.scroll.verticalNormalizedPosition(), 1.0f);

  // The normalized value runs against the anchored y, which is (1 - value) × 600: 0 gives 600 and
  // 0.5 gives 300.
  list.scroll.SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(list.content.anchoredPosition().y, 600.0f, 1e-3f);
  EXPECT_NEAR(list.scroll.verticalNormalizedPosition(), 0.0f, 1e-5f);

  list.scroll.SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(list.content.anchoredPosition().y, 300.0f, 1e-3f);

  list.scroll.SetVerticalNormalizedPosition(3.0f);  // clamped to the top
  EXPECT_NEAR(list.content.anchoredPosition().y, 0.0f, 1e-3f);
}

TEST(ScrollRect, DraggingMovesTheContentWithinItsRange) {
  VerticalList list;
  list.scene.Start();

  // 100 pixels up is 200 canvas units at half a pixel per unit.
  list.Drag({270, 400}, {300, 500});
  EXPECT_NEAR(list.content.anchoredPosition().y, 200.0f, 1e-3f);
  EXPECT_FLOAT_EQ(list.content.anchoredPosition().x, 0.0f);  // horizontal scrolling is off

  // A move of 1000 pixels asks for 2000 units on top of the 200 already scrolled, and stops at
  // 600.
  list.Drag({270, 400}, {270, 1400});
  EXPECT_NEAR(list.content.anchoredPosition().y, 600.0f, 1e-3f);

  list.Drag({270, 400}, {270, -2000});
  EXPECT_NEAR(list.content.anchoredPosition().y, 0.0f, 1e-3f);
  EXPECT_FALSE(list.scroll.dragging());
}

TEST(ScrollRect, ContentShorterThanTheViewStaysAtItsPivotSide) {
  VerticalList list;
  // Content of 300 in a view of 400 leaves no range, so drags worth 100 units up or down both end
  // at 0.
  list.content.sizeDelta.y = 300;
  list.scene.Start();

  list.Drag({270, 400}, {270, 450});
  EXPECT_NEAR(list.content.anchoredPosition().y, 0.0f, 1e-3f);
  list.Drag({270, 400}, {270, 350});
  EXPECT_NEAR(list.content.anchoredPosition().y, 0.0f, 1e-3f);
}

TEST(ScrollRect, ScrollToCentresAChildAsFarAsTheRangeAllows) {
  VerticalList list;
  RectTransform& first = list.Row(0);
  RectTransform& middle = list.Row(450);  // centre 500 units below the top
  RectTransform& last = list.Row(900);
  list.scene.Start();

  // Centring scrolls by the row's centre depth less half the view: 500 - 200 = 300. The last row
  // would need 950 - 200 = 750 and is held at 600, and the first would need 50 - 200 = -150 and is
  // held at 0.
  list.scroll.ScrollTo(middle);
  EXPECT_NEAR(list.content.anchoredPosition().y, 300.0f, 1e-3f);
  EXPECT_NEAR(middle.WorldRect().Center().y, list.view.WorldRect().Center().y, 1e-3f);

  list.scroll.ScrollTo(last);
  EXPECT_NEAR(list.content.anchoredPosition().y, 600.0f, 1e-3f);
  list.scroll.ScrollTo(first);
  EXPECT_NEAR(list.content.anchoredPosition().y, 0.0f, 1e-3f);
}

TEST(ScrollRect, ContentMovedOutOfRangeIsPulledBackAtTheEndOfTheFrame) {
  VerticalList list;
  list.scene.Start();
  list.scene.RunStarts();

  list.content.SetAnchoredPosition({0, 900});  // a tween overshooting the end
  EXPECT_EQ(list.scroll.ClampedAnchoredPosition({0, 900}), (Vector2{0, 600}));
  // The frame is stepped by hand, and this late step is where the content is put back into range.
  list.scene.LateUpdate();

  EXPECT_NEAR(list.content.anchoredPosition().y, 600.0f, 1e-3f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The wheel reaches the list under the mouse through Input, notch by notch, within its range;
// a wheel turned elsewhere scrolls nothing.
TEST(ScrollRectWheel, TheWheelScrollsTheListUnderThePointer) {
  VerticalList list;
  Image& catcher = list.view.gameObject().AddComponent<Image>();
  // The view has no graphic of its own, so this image gives the pointer something to hit.
  catcher.raycastTarget = true;
  list.scene.Start();
  Input input;
  const Vector2 overList{270, 480};
  const auto turn = [&](Vector2 at, Vector2 notches) {
    // Scroll hands over the wheel movement and Dispatch delivers it to the scene, so each turn
    // needs both before the position is read.
    input.Scroll(at, notches);
    input.Dispatch(list.scene, nullptr, list.screen);
    return list.content.anchoredPosition().y;
  };
  EXPECT_NEAR(turn(overList, {0, -1}), list.scroll.scrollSensitivity, 1e-3f);  // towards the end
  // Eleven notches in total have to cover the 600 units, so this check depends on a
  // scrollSensitivity of at least about 54.5.
  EXPECT_NEAR(turn(overList, {0, -10}), 600.0f, 1e-3f);
  EXPECT_NEAR(turn({20, 20}, {0, 5}), 600.0f, 1e-3f);  // not over the list
  EXPECT_NEAR(turn(overList, {0, 2}), 600.0f - 2 * list.scroll.scrollSensitivity, 1e-3f);
}

// A row of items turns with either wheel axis: away from the player towards its start.
TEST(ScrollRectWheel, AHorizontalListTakesTheOrdinaryWheel) {
  VerticalList list;
  list.scroll.horizontal = true;
  list.scroll.vertical = false;
  // The content now hangs from the left edge, so its x runs from 0 at the start to 400 - 1000 =
  // -600 at the end.
  list.content.anchorMin = list.content.anchorMax = {0, 0.5f};
  list.content.pivot = {0, 0.5f};
  list.content.sizeDelta = {1000, 400};
  list.content.SetAnchoredPosition({-200, 0});
  list.scene.Start();
  // The numbers here need a scrollSensitivity between 100 and 200: one notch from -200 must not
  // pass 0, and the five notches back must reach -600.
  list.scroll.OnScroll({0, 1});
  EXPECT_NEAR(list.content.anchoredPosition().x, -200 + list.scroll.scrollSensitivity, 1e-3f);
  list.scroll.OnScroll({0, -5});
  EXPECT_NEAR(list.content.anchoredPosition().x, -600.0f, 1e-3f);
  // The sideways axis has the opposite sign: -1 on x moves towards the start, as +1 on y does.
  list.scroll.OnScroll({-1, 0});
  EXPECT_NEAR(list.content.anchoredPosition().x, -600 + list.scroll.scrollSensitivity, 1e-3f);
  EXPECT_FLOAT_EQ(list.content.anchoredPosition().y, 0.0f);
}

}  // namespace
}  // namespace engine
