#pragma once

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Canvas;
class Container;
class GameObject;
}  // namespace engine

namespace game {

// The busy overlay: any part of the game raises WAIT_SCREEN_ENABLE while a long operation runs
// and WAIT_SCREEN_DISABLE when it ends. On its own canvas object; waitContainer holds the busy
// indicator and an animator with the triggers "appear" and "disappear".
//
// Hidden: container inactive, canvas off. Shown: both on. DisableWait hides it in the same call,
// so the "disappear" trigger it sets has no visible effect; a later end-of-clip event only hides
// it again.
class WaitScreen : public engine::Component {
 public:
  EventManager* eventManager = nullptr;         // injected, required
  engine::GameObject* waitContainer = nullptr;  // set in the scene
  engine::Canvas* canvas = nullptr;             // taken from this object when it wakes

  void Inject(engine::Container& c) override;
  // Takes the canvas and starts listening for the two events.
  void Awake() override;

  void EnableWait();
  void DisableWait();
  // Raises WAIT_SCREEN_DISABLE, for a control wired in the scene.
  void CloseWait();
  void Close();

 private:
  ScopedListener enable_{};
  ScopedListener disable_{};
};

// On the direct child of the wait screen's object whose "disappear" clip ends with an event.
class WaitAnimationListener : public engine::Component {
 public:
  WaitScreen* parent = nullptr;  // found on the parent object when it wakes

  void Awake() override;
  // The end of the "disappear" clip.
  void DidDisappear();
};

}  // namespace game
