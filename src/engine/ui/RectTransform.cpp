/*
 * Works out a UI rectangle's size from its anchors and sizeDelta, and keeps the transform's local
 * x and y in step with its anchored position. Sizes are computed afresh on each call by asking up
 * through the parents, whereas positions are stored and written by Place and SetAnchoredPosition.
 * Each such write is remembered, so the next pass can recognise a move made by other code. On an
 * object holding a root canvas, size and Sync defer to that canvas.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/render/Bounds.h"
#include "engine/ui/Canvas.h"

namespace engine {

const Canvas* RectTransform::DrivingCanvas() const {
  const Canvas* c = gameObject().GetComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

RectTransform* RectTransform::parentRectTransform() const {
  const GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  return Canvas::Of(gameObject());
}

bool RectTransform::ParentRect(Rect& out) const {
  const GameObject* parent = gameObject().parent();
  if (!parent) {
    return false;
  }
  if (const auto* rt = parent->GetComponent<RectTransform>()) {
    out = rt->rect();
    return true;
  }
  // A canvas object without a RectTransform of its own still gives its children a rectangle.
  if (const auto* c = parent->GetComponent<Canvas>(); c && c->isRootCanvas()) {
    out = c->rootRect();
    return true;
  }
  return false;
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  // The pivot picks the point between the anchors: with anchors 0 and 1, pivot 0.25 and a parent
  // of width 200 starting at x -100, the reference is -100 + 200 * 0.25 = -50.
  return {parent.x + parent.width * Lerp(anchorMin.x, anchorMax.x, pivot.x),
          parent.y + parent.height * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
}

Vector2 RectTransform::SizeIn(const Rect* parent) const {
  if (parent == nullptr) {
    return sizeDelta;
  }
  return {sizeDelta.x + (anchorMax.x - anchorMin.x) * parent->width,
          sizeDelta.y + (anchorMax.y - anchorMin.y) * parent->height};
}

Vector2 RectTransform::size() const {
  if (const Canvas* c = DrivingCanvas()) {
    return c->rootSize();
  }
  Rect parent;
  return SizeIn(ParentRect(parent) ? &parent : nullptr);
}

Rect RectTransform::rect() const {
  const Vector2 s = size();
  const Vector2 p = DrivingCanvas() ? Vector2{0.5f, 0.5f} : pivot;
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float length) {
  // Zeroed because ParentRect leaves it untouched when there is no parent rectangle; sizeDelta
  // then becomes the length itself. With anchors 0 and 1 under a width of 200, a length of 180
  // stores -20.
  Rect parent{};
  ParentRect(parent);
  if (axis == RectAxis::Horizontal) {
    sizeDelta.x = length - (anchorMax.x - anchorMin.x) * parent.width;
  } else {
    sizeDelta.y = length - (anchorMax.y - anchorMin.y) * parent.height;
  }
}

void RectTransform::Sync() const {
  if (const Canvas* c = DrivingCanvas()) {
    c->ApplyRootTransform();
    return;
  }
  Rect parent{};
  Place(ParentRect(parent) ? AnchorReference(parent) : Vector2{});
}

Rect RectTransform::SyncIn(const Rect* parent) const {
  Place(parent != nullptr ? AnchorReference(*parent) : Vector2{});
  const Vector2 s = SizeIn(parent);
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::Place(const Vector2& reference) const {
  const GameObject* parentObject = gameObject().parent();
  Vector3& local = transform().localPosition;
  // Example: reference 50 and anchored 10 wrote 60; a tween then sets 75, so the anchored position
  // becomes 25. After a change of parent the old reference no longer applies, and the move is read
  // against the new one.
  const Vector2 found{local.x, local.y};
  if (!synced_) {
    // A fresh rectangle: whatever local position it was given is its anchored position.
    anchored_ = found;
  } else if (!(found == written_)) {
    // Someone moved the transform itself; read the move back against the layout it was made in.
    anchored_ = found - (parentObject == syncedParent_ ? reference_ : reference);
  }
  local.x = reference.x + anchored_.x;
  local.y = reference.y + anchored_.y;
  written_ = {local.x, local.y};
  reference_ = reference;
  syncedParent_ = parentObject;
  synced_ = true;
}

// Climbs through direct parents, stopping at the first without a RectTransform, then syncs from
// the top down.
void RectTransform::SyncChain() const {
  if (const RectTransform* up = parentRectTransform()) {
    up->SyncChain();
  } else if (const GameObject* parent = gameObject().parent()) {
    if (const auto* c = parent->GetComponent<Canvas>(); c && c->isRootCanvas()) {
      c->ApplyRootTransform();
    }
  }
  Sync();
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  Sync();
  anchored_ = position;
  Vector3& local = transform().localPosition;
  local.x = reference_.x + position.x;
  local.y = reference_.y + position.y;
  written_ = {local.x, local.y};
}

void RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {0.0f, 0.0f};
  // Comes last because it syncs against the anchors just set.
  SetAnchoredPosition({0.0f, 0.0f});
}

Rect RectTransform::WorldRectAsLaidOut() const {
  const Rect r = rect();
  RectBuilder box;
  // All four corners are needed, since under rotation two opposite ones would not bound the
  // rectangle.
  for (float x : {r.x, r.x + r.width}) {
    for (float y : {r.y, r.y + r.height}) {
      box.Add(transform().TransformPoint({x, y, 0.0f}));
    }
  }
  return box.rect();
}

Rect RectTransform::WorldRect() const {
  SyncChain();
  return WorldRectAsLaidOut();
}

}  // namespace engine
