#pragma once

#include <cstdint>

namespace engine {

class App;
class Container;
class GameObject;
class Scene;
class Transform;
struct PointerEventData;

// Anything the container can inject into: scene components and plain objects made by code.
class Injectable {
 public:
  virtual ~Injectable() = default;
  // Takes the collaborators this object needs from the container. Runs once, before Awake for
  // components placed in a scene and before Start for everything.
  virtual void Inject(Container& /*container*/) {}
};

// A behaviour attached to a GameObject. The scene calls the lifecycle hooks in this order:
// Inject, Awake (when the object is first active), OnEnable (each time it becomes active and
// enabled), Start (once, before its first Update), Update and LateUpdate (every frame while active
// and enabled), OnDisable, OnDestroy. Application notifications reach every awake component.
class Component : public Injectable {
 public:
  // The engine components that the renderer, the layout and the input look up on every object
  // each frame. Each of them says which it is, so GetComponent finds them by this tag instead of
  // a dynamic_cast (which compares type names in this build); everything else is kOther.
  enum class EngineKind : uint8_t {
    kOther,
    kSpriteRenderer,
    kTilemap,
    kCanvas,
    kRectTransform,
    kImage,
    kText,
    kRectMask,
  };

  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  App& app() const;

  bool enabled() const { return enabled_; }
  // Enabling or disabling a component of an active object runs OnEnable or OnDisable at once.
  void SetEnabled(bool value);
  // True when the component is enabled and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  EngineKind engineKind() const { return engineKind_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Among the components that start in the same frame, lower orders start first; equal orders
  // start in the order they joined the scene.
  virtual int StartOrder() const { return 0; }
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Pointer handlers, called by the input system on the component under the pointer.
  // A component answers them only when WantsPointer() returns true.
  virtual bool WantsPointer() const { return false; }
  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnPointerUp(const PointerEventData& /*e*/) {}
  virtual void OnPointerClick(const PointerEventData& /*e*/) {}
  virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
  virtual void OnDrag(const PointerEventData& /*e*/) {}
  virtual void OnEndDrag(const PointerEventData& /*e*/) {}

 protected:
  explicit Component(EngineKind kind) : engineKind_(kind) {}

 private:
  friend class GameObject;
  friend class Scene;

  EngineKind engineKind_ = EngineKind::kOther;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool injected_ = false;
  bool awoken_ = false;
  bool enableSent_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool destroyed_ = false;  // Destroy was asked; the scene removes it at the end of the frame
  // Whether the type overrides the per-frame hooks; set by AddComponent before the component
  // joins a scene. True unless known otherwise, so a component is never wrongly skipped.
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
};

}  // namespace engine
