#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/ComponentRef.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A scroll view: dragging moves its content inside its viewport, never further than the content's
// edges allow. Content smaller than the viewport stays put at the side its pivot names (a pivot
// at the top keeps a short list at the top).
//
// Normalized positions run 0..1 per axis: horizontally 0 shows the content's left edge, vertically
// 1 shows its top. The content is kept in range every frame (LateUpdate), so moves from tweens are
// limited too. Content must be a descendant of the viewport, both laid out on the same canvas.
class ScrollRect : public Component {
 public:
  bool horizontal = true;
  bool vertical = true;

  void SetContent(RectTransform* content) { content_.Reset(content); }
  RectTransform* content() const { return content_.get(); }
  // The visible window; this object's own RectTransform when none is set.
  void SetViewport(RectTransform* viewport) { viewport_.Reset(viewport); }
  RectTransform* viewport() const;

  Vector2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const { return Normalized(0); }
  float verticalNormalizedPosition() const { return Normalized(1); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
  void SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

  // The content anchored position nearest to `anchored` that keeps the content in range.
  Vector2 ClampedAnchoredPosition(Vector2 anchored) const;
  // The content anchored position that brings the child's centre to the viewport's centre as far
  // as the range allows, along the axes that scroll.
  Vector2 AnchoredPositionShowing(const RectTransform& child) const;
  void ScrollTo(const RectTransform& child);
  // Moves the content back into range.
  void Clamp();

  bool dragging() const { return dragging_; }

  // Canvas units the content moves per wheel notch.
  float scrollSensitivity = 120.0f;
  // A wheel turned by delta notches (y up is away from the player): a vertical list moves
  // towards its top on y > 0; a list that scrolls only horizontally takes either axis, y > 0
  // towards its start. Kept in range.
  void OnScroll(Vector2 delta);

  bool WantsPointer() const override { return true; }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void LateUpdate() override { Clamp(); }
  void OnDisable() override { dragging_ = false; }

 private:
  // The viewport and the content's bounds in pixels, the content grown to at least the viewport's
  // size around its pivot, and how many pixels one content unit is.
  struct Geometry {
    Rect view{};
    Rect content{};
    Vector2 pixelsPerUnit{};
  };
  bool Measure(Geometry& g) const;
  float Normalized(int axis) const;
  void SetNormalized(int axis, float value);
  void MoveContentTo(Vector2 anchored);

  ComponentRef<RectTransform> content_{};
  ComponentRef<RectTransform> viewport_{};
  Vector2 dragStartContent_{};
  Vector2 dragStartPointer_{};
  bool dragging_ = false;
};

}  // namespace engine
