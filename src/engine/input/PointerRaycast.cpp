/*
 * Finds what lies under a point by walking the scene hierarchy depth first. For UI, the outermost
 * canvases are collected and sorted, and the first one with a hit answers; within it a later hit
 * replaces an earlier one. For the world, a single best hit is carried through all roots and
 * compared by order and depth. Inactive or destroyed objects cut off their whole subtree in both
 * walks.
 */
#include "engine/input/PointerRaycast.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/SortingOrder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool CatchesPresses(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (c->destroyed() || !c->enabled()) {
      continue;
    }
    if (const auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget) {
      return true;
    }
    if (dynamic_cast<const Button*>(c.get())) {
      return true;
    }
  }
  return false;
}

struct CanvasEntry {
  const Canvas* canvas = nullptr;
  int sequence = 0;
};

void CollectRootCanvases(const GameObject& o, std::vector<CanvasEntry>& out) {
  if (!o.activeSelf() || o.destroyed()) {
    return;
  }
  if (const Canvas* c = o.GetComponent<Canvas>()) {
    if (c->enabled()) {
      // The count so far serves as the canvas's position in the hierarchy, which later breaks
      // ties.
      out.push_back({c, static_cast<int>(out.size())});
    }
    return;  // canvases below belong to this one
  }
  for (const auto& child : o.children()) {
    CollectRootCanvases(*child, out);
  }
}

void VisitUi(GameObject& o, const Canvas& root, Vector2 p, GameObject*& best) {
  if (!o.activeSelf() || o.destroyed()) {
    return;
  }
  // A nested canvas takes part in its root's walk by hierarchy position; its own sortOrder is not
  // consulted.
  if (const Canvas* nested = o.GetComponent<Canvas>(); nested && nested != &root) {
    if (!nested->enabled()) {
      return;
    }
  }
  const auto* rt = o.GetComponent<RectTransform>();
  if (rt) {
    const Rect r = rt->WorldRectAsLaidOut();
    const auto* mask = o.GetComponent<RectMask>();
    if (mask && mask->enabled() && !r.Contains(p)) {
      return;  // everything below is clipped away here
    }
    // Missing this rectangle does not stop the walk: without a mask, a child that extends beyond
    // its parent can still be hit.
    if (r.Contains(p) && CatchesPresses(o)) {
      best = &o;
    }
  }
  for (const auto& child : o.children()) {
    VisitUi(*child, root, p, best);
  }
}

struct WorldHit {
  GameObject* object = nullptr;
  int order = 0;
  float z = 0.0f;
};

void VisitWorld(GameObject& o, Vector2 p, WorldHit& best) {
  if (!o.activeSelf() || o.destroyed()) {
    return;
  }
  for (const auto& c : o.components()) {
    const auto* box = dynamic_cast<const BoxCollider*>(c.get());
    if (!box || !box->isActiveAndEnabled() || !box->OverlapPoint(p)) {
      continue;
    }
    const int order = SortingOrderOf(o);
    const float z = o.transform().position().z;
    // With <=, equal order and depth go to the object visited later. Order 2 at z 5 beats order 1
    // at z 0, since z only settles equal orders.
    if (!best.object || order > best.order || (order == best.order && z <= best.z)) {
      best = {&o, order, z};
    }
    // Order and depth belong to the object, so a second overlapping collider on it would change
    // nothing.
    break;
  }
  for (const auto& child : o.children()) {
    VisitWorld(*child, p, best);
  }
}

}  // namespace

GameObject* RaycastUi(const Scene& scene, Vector2 screenPoint) {
  std::vector<CanvasEntry> canvases;
  for (const auto& root : scene.roots()) {
    CollectRootCanvases(*root, canvases);
  }
  std::sort(canvases.begin(), canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    if (a.canvas->sortOrder != b.canvas->sortOrder) {
      return a.canvas->sortOrder > b.canvas->sortOrder;
    }
    // Sequences are distinct, so the order is fully determined although std::sort is not stable.
    // Sort orders 0, 5, 5 are tried as third, second, first.
    return a.sequence > b.sequence;
  });
  for (const CanvasEntry& entry : canvases) {
    // Must come before VisitUi, which tests the rectangles as laid out.
    entry.canvas->Layout();
    GameObject* best = nullptr;
    VisitUi(entry.canvas->gameObject(), *entry.canvas, screenPoint, best);
    if (best) {
      return best;
    }
  }
  return nullptr;
}

GameObject* RaycastWorld(const Scene& scene, Vector2 worldPoint) {
  WorldHit best;
  for (const auto& root : scene.roots()) {
    VisitWorld(*root, worldPoint, best);
  }
  return best.object;
}

}  // namespace engine
