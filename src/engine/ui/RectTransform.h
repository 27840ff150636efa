#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;

enum class RectAxis { Horizontal, Vertical };

// The rectangle of a UI object, laid out against its parent's rectangle.
//
// Anchors are fractions of the parent rectangle. With anchorMin == anchorMax the rectangle's size
// is sizeDelta; with stretched anchors sizeDelta is added to the span between the anchors. The
// anchored position is where the pivot sits relative to the anchor reference point (the point
// between the anchors picked by the pivot). Sizes and positions are canvas units; the canvas scales
// them to pixels.
//
// The anchored position is kept; layout writes the transform's local x and y from it, so it holds
// when the parent's rectangle or the anchors change and when the object moves to another parent.
// A local position written to the transform directly (a tween of the transform, a row put at
// local 0) is read back as the new anchored position. A fresh rectangle takes the local position
// it was built with as its anchored position.
class RectTransform : public Component {
 public:
  // GetComponent<RectTransform> finds it by its tag (see Component::EngineKind).
  static constexpr EngineKind kEngineKind = EngineKind::kRectTransform;
  using EngineKindOwner = RectTransform;
  RectTransform() : Component(kEngineKind) {}

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100.0f, 100.0f};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  // Fills the parent exactly: anchors at its corners, no size difference, no offset.
  void Stretch();

  // Width and height in canvas units.
  Vector2 size() const;
  float width() const { return size().x; }
  float height() const { return size().y; }
  // The rectangle in its own local space: the pivot is the origin.
  Rect rect() const;
  // Changes sizeDelta so that the rectangle is `size` long on that axis with the current anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // The rectangle on the screen, in pixels from the lower-left corner (the box around it when
  // rotated). Brings the layout of its parents up to date first.
  Rect WorldRect() const;
  // As WorldRect, trusting that the canvas laid its tree out this frame (Canvas::Layout).
  Rect WorldRectAsLaidOut() const;

  // The RectTransform of the parent object, or null.
  RectTransform* parentRectTransform() const;
  // The nearest canvas on this object or above it; null outside any canvas.
  Canvas* canvas() const;

  // Writes the transform's local x and y from the anchored position against the parent's current
  // rectangle. SyncChain does the same for every rectangle above it first.
  void Sync() const;
  void SyncChain() const;
  // Sync against a parent rectangle the caller already has (null: the parent has none), for a
  // layout pass that walks a canvas's tree from its root and hands each child its parent's
  // rectangle instead of having every rectangle ask up its chain again. Not for the rectangle a
  // root canvas drives. Gives this rectangle's own, for its children.
  Rect SyncIn(const Rect* parent) const;

 private:
  // The root canvas on this object, which sizes and places it instead of a parent.
  const Canvas* DrivingCanvas() const;
  bool ParentRect(Rect& out) const;
  Vector2 AnchorReference(const Rect& parent) const;
  // size() against a known parent rectangle (null: none), when no canvas drives this one.
  Vector2 SizeIn(const Rect* parent) const;
  // Sync's writing of the local position against the parent's anchor reference point.
  void Place(const Vector2& reference) const;

  // What the last Sync wrote, to tell its own writes from someone else's.
  mutable Vector2 anchored_{};
  mutable Vector2 reference_{};
  mutable Vector2 written_{};
  mutable const GameObject* syncedParent_ = nullptr;
  mutable bool synced_ = false;
};

}  // namespace engine
