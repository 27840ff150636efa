/*
 * Scrolls a content rectangle behind a viewport by changing the content's anchored position.
 * Measure takes both rectangles in screen pixels, and the other methods divide pixel distances by
 * the content parent's scale to get anchored units. Dragging, the wheel and ScrollTo each build a
 * target, clamp it on the scrolling axes and then move the content. A drag works from the state
 * saved in OnBeginDrag, and the wheel is ignored while it lasts.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"

namespace engine {
namespace {

// Below this many pixels of difference the content counts as fitting exactly.
constexpr float kPixelSlack = 0.001f;

float& Axis(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Min(const Rect& r, int axis) {
  return axis == 0 ? r.x : r.y;
}
float Size(const Rect& r, int axis) {
  return axis == 0 ? r.width : r.height;
}

// How far (pixels) the content must move along the axis to cover the viewport again.
float ClampOffset(const Rect& view, const Rect& content, int axis) {
  // With the view at 0 to 100, content at 20 to 220 leaves a gap at the low edge and gives -20,
  // while content at -150 to 50 leaves one at the high edge and gives 50. Both gaps together would
  // need content shorter than the view, which Measure rules out by growing it.
  const float minOffset = Min(view, axis) - Min(content, axis);
  const float maxOffset =
      (Min(view, axis) + Size(view, axis)) - (Min(content, axis) + Size(content, axis));
  if (minOffset < -kPixelSlack) {
    return minOffset;
  }
  if (maxOffset > kPixelSlack) {
    return maxOffset;
  }
  return 0.0f;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) {
    return v;
  }
  return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::Measure(Geometry& g) const {
  const RectTransform* content = content_.get();
  const RectTransform* view = viewport();
  if (!content || !view) {
    return false;
  }
  g.view = view->WorldRect();
  g.content = content->WorldRect();
  // The anchored position is expressed in the parent's space, so the parent's scale converts it to
  // pixels, not the content's own.
  const Transform* parent = content->transform().parent();
  const Vector3 scale = parent ? parent->lossyScale() : Vector3::One();
  g.pixelsPerUnit = {scale.x, scale.y};
  // Callers divide by both scales, so a zero on either axis fails the whole measurement.
  if (g.pixelsPerUnit.x == 0.0f || g.pixelsPerUnit.y == 0.0f) {
    return false;
  }
  // Content shorter than the view behaves as if it were as long as the view, grown around its
  // pivot, so it rests against the side its pivot names.
  for (int axis = 0; axis < 2; ++axis) {
    // For a view 300 long and content at 0 to 100 with pivot 1, the excess is 200 and the content
    // becomes -200 to 100: its high edge stays put. With pivot 0 the low edge would.
    const float excess = Size(g.view, axis) - Size(g.content, axis);
    if (excess > 0.0f) {
      (axis == 0 ? g.content.x : g.content.y) -= excess * Axis(content->pivot, axis);
      (axis == 0 ? g.content.width : g.content.height) = Size(g.view, axis);
    }
  }
  return true;
}

float ScrollRect::Normalized(int axis) const {
  Geometry g;
  if (!Measure(g)) {
    return 0.0f;
  }
  const float hidden = Size(g.content, axis) - Size(g.view, axis);
  // Nothing is hidden, so the division below would be by about zero. The answer is just which side
  // the content lies towards.
  if (hidden <= kPixelSlack) {
    return Min(g.view, axis) > Min(g.content, axis) ? 1.0f : 0.0f;
  }
  // With the view at 0 to 100 and content at -50 to 250, 200 pixels are hidden and the position is
  // 50 / 200 = 0.25.
  return (Min(g.view, axis) - Min(g.content, axis)) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
  Geometry g;
  if (!Measure(g)) {
    return;
  }
  value = std::isnan(value) ? 0.0f : Clamp01(value);
  const float hidden = Size(g.content, axis) - Size(g.view, axis);
  // The inverse of Normalized: for 0.25 with 200 pixels hidden and the view starting at 0, the
  // content must start at -50.
  const float targetMin = Min(g.view, axis) - value * hidden;
  Vector2 anchored = content_.get()->anchoredPosition();
  Axis(anchored, axis) += (targetMin - Min(g.content, axis)) / Axis(g.pixelsPerUnit, axis);
  MoveContentTo(anchored);
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalized(0, position.x);
  SetNormalized(1, position.y);
}

Vector2 ScrollRect::ClampedAnchoredPosition(Vector2 anchored) const {
  Geometry g;
  if (!Measure(g)) {
    return anchored;
  }
  const Vector2 current = content_.get()->anchoredPosition();
  const bool scrolls[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls[axis]) {
      continue;
    }
    const float ppu = Axis(g.pixelsPerUnit, axis);
    // Shifts a copy of the measured rectangle, so a target can be tested without moving the
    // content. At 2 pixels per unit, a target 10 units further on shifts it by 20 pixels.
    Rect moved = g.content;
    (axis == 0 ? moved.x : moved.y) += (Axis(anchored, axis) - Axis(current, axis)) * ppu;
    Axis(anchored, axis) += ClampOffset(g.view, moved, axis) / ppu;
  }
  return anchored;
}

Vector2 ScrollRect::AnchoredPositionShowing(const RectTransform& child) const {
  Geometry g;
  const RectTransform* content = content_.get();
  if (!Measure(g)) {
    return content ? content->anchoredPosition() : Vector2{};
  }
  // Aims to centre the child. Near either end of the content the final clamp wins, and the child
  // then shows off centre.
  const Vector2 childCentre = child.WorldRect().Center();
  const Vector2 viewCentre = g.view.Center();
  Vector2 target = content->anchoredPosition();
  if (horizontal) {
    target.x += (viewCentre.x - childCentre.x) / g.pixelsPerUnit.x;
  }
  if (vertical) {
    target.y += (viewCentre.y - childCentre.y) / g.pixelsPerUnit.y;
  }
  return ClampedAnchoredPosition(target);
}

void ScrollRect::ScrollTo(const RectTransform& child) {
  if (content_.get()) {
    MoveContentTo(AnchoredPositionShowing(child));
  }
}

void ScrollRect::Clamp() {
  if (RectTransform* content = content_.get()) {
    const Vector2 current = content->anchoredPosition();
    const Vector2 clamped = ClampedAnchoredPosition(current);
    // Content already in range is not written to again.
    if (!(clamped == current)) {
      content->SetAnchoredPosition(clamped);
    }
  }
}

void ScrollRect::MoveContentTo(Vector2 anchored) {
  if (RectTransform* content = content_.get()) {
    content->SetAnchoredPosition(anchored);
  }
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  const RectTransform* content = content_.get();
  if (!content) {
    return;
  }
  dragging_ = true;
  dragStartContent_ = content->anchoredPosition();
  // From where the finger went down, so the distance used up by the drag threshold is not lost.
  dragStartPointer_ = e.pressScreenPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  Geometry g;
  if (!dragging_ || !Measure(g)) {
    return;
  }
  const Vector2 moved = e.screenPosition - dragStartPointer_;
  // Starting from the current position keeps an axis that does not scroll where it is.
  Vector2 target = content_.get()->anchoredPosition();
  if (horizontal) {
    // Measured from the start of the drag and not from the last event, so after a pull past the
    // end the content moves back only once the pointer has returned to where it hit the limit. At
    // 2 pixels per unit, 60 pixels of travel is 30 units.
    target.x = dragStartContent_.x + moved.x / g.pixelsPerUnit.x;
  }
  if (vertical) {
    target.y = dragStartContent_.y + moved.y / g.pixelsPerUnit.y;
  }
  MoveContentTo(ClampedAnchoredPosition(target));
}

void ScrollRect::OnScroll(Vector2 delta) {
  RectTransform* content = content_.get();
  // OnDrag recomputes the position from the drag's start, so a wheel step taken during a drag
  // would be overwritten.
  if (content == nullptr || dragging_) {
    return;
  }
  Vector2 target = content->anchoredPosition();
  if (vertical) {
    // The wheel step is applied directly in anchored units, without dividing by the pixel scale.
    target.y -= delta.y * scrollSensitivity;
    if (horizontal) {
      target.x -= delta.x * scrollSensitivity;
    }
  } else if (horizontal) {
    // A row of items: the ordinary wheel turns it too, away from the player towards its start.
    target.x += (delta.y - delta.x) * scrollSensitivity;
  }
  MoveContentTo(ClampedAnchoredPosition(target));
}

void ScrollRect::OnEndDrag(const PointerEventData& /*e*/) {
  // The content stays where the last drag event put it, and the wheel works again.
  dragging_ = false;
}

}  // namespace engine
