#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentRef.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class KeyNavigator;
class Scene;
class Screen;

// The player's pointers, the Back action and control selection, fed by the front end and routed
// into the scene once per frame. The app owns one (bind it in the project container so that
// buttons find it for selection).
//
// Routing of a press: UI first (see RaycastUi); only when no UI object catches it, the world
// object under it (RaycastWorld, through the camera). The press goes to every enabled component
// that WantsPointer() on the hit object, or on its nearest ancestor that has one. A press that
// hits UI never reaches the world, even when nothing there handles it.
//
// Once the pointer has moved further than the drag threshold from where it was pressed, the press
// becomes a drag: it will not click, and drag events go to the pressed components, except
// Buttons, which do not drag. When only Buttons were pressed, the drag goes to the nearest
// enclosing ScrollRect instead (a list scrolls when dragged over its rows), and the Buttons get
// their release at once. On release: OnPointerUp, then OnPointerClick when there was no drag and
// the release lands on the same object, then OnEndDrag when dragging.
//
// Keys and controllers: moves, confirms, Back, the secondary action and Tab are first offered
// to the scene's KeyNavigator (see there), which plays the field and finds its way between the
// screen's parts; what it leaves moves along the selected button's neighbours, clicks it, or is
// the Back action.
class Input {
 public:
  // When false, only the first pointer down is followed; others are ignored until it lifts.
  bool multiTouchEnabled = true;
  // In density-independent pixels (1/160 inch).
  float dragThreshold = 10.0f;

  float DragThresholdPixels(const Screen& screen) const;

  // From the front end, between frames; screen pixels from the lower-left corner.
  void PointerDown(int pointerId, Vector2 screenPosition);
  void PointerMove(int pointerId, Vector2 screenPosition);
  void PointerUp(int pointerId, Vector2 screenPosition);
  // Escape or the Android back button.
  void PressBack();
  // Something drawn over the whole scene that answers Back itself (an advert on screen). While
  // it is set, each Back press is first offered to it; when it returns true it has acted on the
  // press, and no component of the scene sees it (a dialog under an advert stays as it is).
  // Empty to let the scene have every press again.
  void SetBackTaker(std::function<bool()> taker) { backTaker_ = std::move(taker); }
  // Something drawn over the whole scene that keeps the keys from it while this answers true
  // (an advert on screen): moves, confirms, Delete and Tab then reach nothing, neither the
  // navigator nor the selected button. Empty to let the scene have them again.
  void SetKeyBlocker(std::function<bool()> blocker) { keyBlocker_ = std::move(blocker); }
  // Arrow keys, a controller's D-pad or its left stick: offered to the navigator, else moves
  // the selection to the selected button's neighbour.
  void Navigate(MoveDirection direction);
  // Enter, Space or a controller's A: offered to the navigator, else submits the selected
  // button (Button::Submit).
  void Submit();
  // Delete or a controller's X: offered to the navigator; nothing without one.
  void Delete();
  // Tab (backwards with Shift) or a controller's shoulder buttons: offered to the navigator;
  // nothing without one.
  void Tab(bool backwards);
  // A mouse wheel (or trackpad) turned by delta notches while the pointer is at screenPosition:
  // the nearest enclosing ScrollRect under the pointer scrolls (see ScrollRect::OnScroll).
  void Scroll(Vector2 screenPosition, Vector2 delta);

  // Once per frame, before the scene's updates: makes the Back press of the last frame visible
  // and delivers every queued event in order. The camera may be null (no world touches then).
  void Dispatch(Scene& scene, const Camera* camera, const Screen& screen);
  // Once per frame instead of Dispatch while no scene is running: drops queued events.
  void SkipFrame();
  // Forgets pressed pointers, queued events and the selection (a scene change). Not from inside a
  // pointer handler.
  void Reset();

  // True during the frame after PressBack, unless the advert's Back taker or the navigator took
  // the press.
  bool GetBackDown() const { return backDown_; }
  bool IsPointerDown(int pointerId) const;
  bool anyPointerDown() const { return !pointers_.empty(); }

  // True once keys or a controller moved the selection or pressed the selected button, until the
  // next pointer press: a selection frame is only useful to a player who navigates by keys.
  bool navigatingByKeys() const { return navigatingByKeys_; }

  void Select(Button* button) { selected_.Reset(button); }
  Button* selected() const { return selected_.get(); }

 private:
  enum class EventKind { Down, Move, Up, Navigate, Submit, Delete, Tab, Scroll };
  bool navigatingByKeys_ = false;
  struct QueuedEvent {
    EventKind kind = EventKind::Down;
    int pointerId = 0;
    Vector2 position{};
    MoveDirection direction = MoveDirection::Up;
    Vector2 delta{};
    bool backwards = false;  // Tab
  };
  using Receivers = std::vector<ComponentRef<Component>>;
  struct Pointer {
    int id = 0;
    Vector2 position{};
    Vector2 pressPosition{};
    Receivers pressed{};
    Receivers dragged{};
    GameObject* pressObject = nullptr;  // the object that took the press; see pressLife
    std::weak_ptr<void> pressLife{};
    bool dragging = false;
  };
  struct Frame {
    Scene* scene = nullptr;
    const Camera* camera = nullptr;
    const Screen* screen = nullptr;
  };

  void LatchBack(const Scene* scene);
  void QueueKey(QueuedEvent e);
  // The scene's first active and enabled KeyNavigator, or null.
  static KeyNavigator* NavigatorOf(const Scene* scene);
  void OnKeyCommand(const Frame& f, const QueuedEvent& e);
  void OnDown(const Frame& f, int id, Vector2 position);
  void OnMove(const Frame& f, int id, Vector2 position);
  void OnUp(const Frame& f, int id, Vector2 position);
  void OnNavigate(MoveDirection direction);
  void OnScroll(const Frame& f, Vector2 position, Vector2 delta);
  Pointer* Find(int id);
  PointerEventData MakeEvent(const Frame& f, const Pointer& p, Vector2 position) const;
  // What the pointer touches at the position: UI first, then the world; null when nothing.
  GameObject* HitAt(const Frame& f, Vector2 position) const;
  void Send(const Receivers& to, void (Component::*handler)(const PointerEventData&),
            const PointerEventData& e);

  std::vector<QueuedEvent> queue_{};
  std::vector<QueuedEvent> processing_{};
  std::vector<Pointer> pointers_{};
  Receivers sending_{};
  ComponentRef<Button> selected_{};
  std::function<bool()> backTaker_{};
  std::function<bool()> keyBlocker_{};
  bool backPending_ = false;
  bool backDown_ = false;
  bool dispatching_ = false;
};

}  // namespace engine
