/*
 * Queues what the front end reports and turns it, once per frame, into calls on scene components.
 * Dispatch settles the Back press first, then takes the queue in order: pointer events go to
 * OnDown, OnMove and OnUp, key commands to OnKeyCommand, the wheel to OnScroll. A press fixes its
 * receivers in a Pointer record, which later moves and the release look up by id, so an event
 * whose press was not recorded does nothing. Back travels as a flag beside the queue, not in it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyNavigator.h"
#include "engine/input/PointerRaycast.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// The nearest object from `hit` upwards with components that want the pointer; those go in out.
// Null when nothing on the way wants it (or there was no hit).
GameObject* CollectHandlers(GameObject* hit, std::vector<ComponentRef<Component>>* out) {
  for (GameObject* o = hit; o; o = o->parent()) {
    bool found = false;
    for (const auto& c : o->components()) {
      // An object whose components are all disabled or uninterested is passed over, and the walk
      // goes on to its parent. Handlers are never gathered from two levels.
      if (c->isActiveAndEnabled() && c->WantsPointer()) {
        found = true;
        if (out) {
          out->emplace_back(c.get());
        }
      }
    }
    if (found) {
      return o;
    }
  }
  return nullptr;
}

}  // namespace

float Input::DragThresholdPixels(const Screen& screen) const {
  // 160 dpi is the density where one unit is one pixel: a dragThreshold of 10 gives 20 pixels at
  // 320 dpi.
  return dragThreshold * screen.effectiveDpi() / 160.0f;
}

void Input::PointerDown(int pointerId, Vector2 screenPosition) {
  navigatingByKeys_ = false;
  queue_.push_back({EventKind::Down, pointerId, screenPosition});
}

void Input::PointerMove(int pointerId, Vector2 screenPosition) {
  queue_.push_back({EventKind::Move, pointerId, screenPosition});
}

void Input::PointerUp(int pointerId, Vector2 screenPosition) {
  queue_.push_back({EventKind::Up, pointerId, screenPosition});
}

void Input::PressBack() {
  // A flag, so several presses between two frames count as one.
  backPending_ = true;
}

void Input::QueueKey(QueuedEvent e) {
  navigatingByKeys_ = true;
  queue_.push_back(e);
}

void Input::Navigate(MoveDirection direction) {
  QueuedEvent e;
  e.kind = EventKind::Navigate;
  e.direction = direction;
  QueueKey(e);
}

void Input::Submit() {
  QueuedEvent e;
  e.kind = EventKind::Submit;
  QueueKey(e);
}

void Input::Delete() {
  QueuedEvent e;
  e.kind = EventKind::Delete;
  QueueKey(e);
}

void Input::Tab(bool backwards) {
  QueuedEvent e;
  e.kind = EventKind::Tab;
  e.backwards = backwards;
  QueueKey(e);
}

KeyNavigator* Input::NavigatorOf(const Scene* scene) {
  if (scene == nullptr) {
    return nullptr;
  }
  for (KeyNavigator* n : scene->FindObjectsOfType<KeyNavigator>()) {
    if (n->isActiveAndEnabled()) {
      return n;
    }
  }
  return nullptr;
}

void Input::Scroll(Vector2 screenPosition, Vector2 delta) {
  QueuedEvent e;
  e.kind = EventKind::Scroll;
  e.position = screenPosition;
  e.delta = delta;
  queue_.push_back(e);
}

void Input::OnScroll(const Frame& f, Vector2 position, Vector2 delta) {
  // Only the UI scrolls by wheel; the world (the field) has nothing to scroll.
  for (GameObject* o = RaycastUi(*f.scene, position); o != nullptr; o = o->parent()) {
    // A disabled ScrollRect does not stop the walk; an enabled one further up still scrolls.
    if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
      scroll->OnScroll(delta);
      return;
    }
  }
}

void Input::LatchBack(const Scene* scene) {
  const bool pressed = backPending_;
  // Cleared before the callbacks run, so that a Back press made from inside one is kept for the
  // next frame.
  backPending_ = false;
  // A copy runs, so a taker that clears itself does not destroy itself mid-call.
  if (pressed && backTaker_) {
    const std::function<bool()> taker = backTaker_;
    if (taker()) {
      backDown_ = false;
      return;
    }
  }
  if (pressed) {
    if (KeyNavigator* navigator = NavigatorOf(scene); navigator && navigator->OnCancel()) {
      backDown_ = false;
      return;
    }
  }
  backDown_ = pressed;
}

void Input::SkipFrame() {
  // With no scene the navigator is not asked, but the Back taker still is, and an untaken press
  // still shows in GetBackDown.
  LatchBack(nullptr);
  queue_.clear();
  pointers_.clear();
}

void Input::Reset() {
  // OnMove holds a pointer into pointers_ while handlers run; clearing the list under it would
  // leave that pointer dangling.
  assert(!dispatching_ && "Input::Reset from inside a pointer handler");
  queue_.clear();
  pointers_.clear();
  selected_.Reset();
  backPending_ = backDown_ = false;
}

bool Input::IsPointerDown(int pointerId) const {
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [pointerId](const Pointer& p) { return p.id == pointerId; });
}

// The result points into pointers_ and is good only until that list changes.
Input::Pointer* Input::Find(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) {
      return &p;
    }
  }
  return nullptr;
}

void Input::Dispatch(Scene& scene, const Camera* camera, const Screen& screen) {
  assert(!dispatching_ && "Input::Dispatch is not re-entrant");
  LatchBack(&scene);
  const Frame frame{&scene, camera, &screen};
  // Handlers may queue more (a button that submits); those wait for the next frame.
  processing_.swap(queue_);
  dispatching_ = true;
  for (const QueuedEvent& e : processing_) {
    switch (e.kind) {
      case EventKind::Down:
        // Looked up anew for each press, since a handler earlier in the same queue may have
        // enabled or disabled a navigator.
        if (KeyNavigator* navigator = NavigatorOf(&scene)) {
          navigator->OnPointerPressed();
        }
        OnDown(frame, e.pointerId, e.position);
        break;
      case EventKind::Move:
        OnMove(frame, e.pointerId, e.position);
        break;
      case EventKind::Up:
        OnUp(frame, e.pointerId, e.position);
        break;
      case EventKind::Navigate:
      case EventKind::Submit:
      case EventKind::Delete:
      case EventKind::Tab:
        OnKeyCommand(frame, e);
        break;
      case EventKind::Scroll:
        OnScroll(frame, e.position, e.delta);
        break;
    }
  }
  dispatching_ = false;
  // Must end empty: the next swap hands this vector to queue_ for new events.
  processing_.clear();
}

PointerEventData Input::MakeEvent(const Frame& f, const Pointer& p, Vector2 position) const {
  PointerEventData e;
  e.pointerId = p.id;
  e.screenPosition = position;
  e.worldPosition = f.camera ? f.camera->ScreenToWorldPoint(position, *f.screen) : Vector3{};
  // Measured from the last recorded position, so callers build the event before they overwrite
  // p.position.
  e.delta = position - p.position;
  e.pressScreenPosition = p.pressPosition;
  e.dragging = p.dragging;
  return e;
}

GameObject* Input::HitAt(const Frame& f, Vector2 position) const {
  if (GameObject* ui = RaycastUi(*f.scene, position)) {
    return ui;
  }
  if (!f.camera) {
    return nullptr;
  }
  const Vector3 world = f.camera->ScreenToWorldPoint(position, *f.screen);
  return RaycastWorld(*f.scene, {world.x, world.y});
}

// The copy lives in one shared buffer, so a Send must not start inside another; Dispatch asserts
// that it is not re-entered.
void Input::Send(const Receivers& to, void (Component::*handler)(const PointerEventData&),
                 const PointerEventData& e) {
  // A handler may change the pointer's lists (a release that destroys objects); walk a copy, kept
  // in a member so that a steady drag allocates nothing.
  sending_.assign(to.begin(), to.end());
  for (const auto& ref : sending_) {
    // Tested just before each call, so a receiver that an earlier handler disabled gets nothing.
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) {
      (c->*handler)(e);
    }
  }
}

void Input::OnDown(const Frame& f, int id, Vector2 position) {
  // An ignored press leaves no record, so its moves and release are ignored as well.
  if (Find(id) || (!multiTouchEnabled && !pointers_.empty())) {
    return;
  }
  Pointer p;
  p.id = id;
  p.position = position;
  p.pressPosition = position;
  GameObject* hit = HitAt(f, position);
  if (hit) {
    p.pressObject = CollectHandlers(hit, &p.pressed);
    if (p.pressObject) {
      p.pressLife = p.pressObject->lifetime();
    }
    for (const auto& ref : p.pressed) {
      if (!dynamic_cast<Button*>(ref.get())) {
        p.dragged.push_back(ref);
      }
    }
    // Starts from the hit object rather than pressObject, so a list also scrolls when the press
    // landed on something that handles no pointer.
    if (p.dragged.empty()) {
      for (GameObject* o = hit; o; o = o->parent()) {
        if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
          p.dragged.emplace_back(scroll);
          break;
        }
      }
    }
  }
  // Recorded even when nothing was hit, and before the handlers run, so that IsPointerDown is
  // already true for them.
  pointers_.push_back(std::move(p));
  const Pointer& added = pointers_.back();
  Send(added.pressed, &Component::OnPointerDown, MakeEvent(f, added, position));
}

void Input::OnMove(const Frame& f, int id, Vector2 position) {
  Pointer* p = Find(id);
  if (!p) {
    return;
  }
  if (!p->dragging) {
    // Measured from the press, so slow movement adds up. With a threshold of 20 pixels, a press at
    // (100, 100) moved to (112, 116) is exactly 20 away and still a click; (112, 117) starts a
    // drag.
    if ((position - p->pressPosition).Length() <= DragThresholdPixels(*f.screen)) {
      p->position = position;
      return;
    }
    p->dragging = true;
    // Pressed components that do not take the drag are done with this pointer.
    Receivers released;
    Receivers kept;
    for (const auto& ref : p->pressed) {
      const bool drags = std::any_of(p->dragged.begin(), p->dragged.end(),
                                     [&](const auto& d) { return d.get() == ref.get(); });
      (drags ? kept : released).push_back(ref);
    }
    // Those released here leave the list, so OnUp does not send them a second OnPointerUp. For a
    // Button in a list, pressed is now empty and the ScrollRect alone goes on in dragged.
    p->pressed = kept;
    const PointerEventData e = MakeEvent(f, *p, position);
    Send(released, &Component::OnPointerUp, e);
    Send(p->dragged, &Component::OnBeginDrag, e);
  }
  // p->position has not changed yet, so the first OnDrag carries the same delta as OnBeginDrag and
  // the movement that crossed the threshold is not lost.
  const PointerEventData e = MakeEvent(f, *p, position);
  p->position = position;
  Send(p->dragged, &Component::OnDrag, e);
}

void Input::OnUp(const Frame& f, int id, Vector2 position) {
  Pointer* found = Find(id);
  if (!found) {
    return;
  }
  // A release away from the last known position moved there first (and may have dragged).
  if (!(position == found->position)) {
    OnMove(f, id, position);
    found = Find(id);
  }
  // Taken out of the list before the handlers run, so that IsPointerDown is already false for
  // them.
  const Pointer p = std::move(*found);
  pointers_.erase(pointers_.begin() + (found - pointers_.data()));
  const PointerEventData e = MakeEvent(f, p, position);
  Send(p.pressed, &Component::OnPointerUp, e);
  // The hit is tested after OnPointerUp, so an object that this call removed or covered gets no
  // click. pressLife comes first because a new object could have the address of a destroyed one.
  // Both ends are compared by the object that handles them: pressing a button's label and
  // releasing on its icon still clicks.
  if (!p.dragging && p.pressObject && !p.pressLife.expired() &&
      CollectHandlers(HitAt(f, position), nullptr) == p.pressObject) {
    Send(p.pressed, &Component::OnPointerClick, e);
  }
  if (p.dragging) {
    Send(p.dragged, &Component::OnEndDrag, e);
  }
}

void Input::OnKeyCommand(const Frame& f, const QueuedEvent& e) {
  if (keyBlocker_) {
    // Copied for the same reason as the Back taker: the blocker may clear itself while it runs.
    const std::function<bool()> blocker = keyBlocker_;
    if (blocker()) {
      return;
    }
  }
  // Delete and Tab have no fallback below; Navigate and Submit fall back to the selected button
  // when the navigator is absent or declines.
  KeyNavigator* navigator = NavigatorOf(f.scene);
  switch (e.kind) {
    case EventKind::Navigate:
      if (navigator == nullptr || !navigator->OnNavigate(e.direction)) {
        OnNavigate(e.direction);
      }
      break;
    case EventKind::Submit:
      if (navigator == nullptr || !navigator->OnSubmit()) {
        if (Button* b = selected_.get()) {
          b->Submit();
        }
      }
      break;
    case EventKind::Delete:
      if (navigator != nullptr) {
        navigator->OnDelete();
      }
      break;
    case EventKind::Tab:
      if (navigator != nullptr) {
        navigator->OnTab(e.backwards);
      }
      break;
    default:
      break;
  }
}

void Input::OnNavigate(MoveDirection direction) {
  Button* from = selected_.get();
  // Keys do not create a selection; the first one has to come from Select.
  if (!from) {
    return;
  }
  Button* to = from->neighbour(direction);
  // An inactive neighbour is not skipped over: the selection stays where it is.
  if (to && to->isActiveAndEnabled()) {
    selected_.Reset(to);
  }
}

}  // namespace engine
