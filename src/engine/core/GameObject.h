#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject;
class Scene;

// Told when an object's own active flag changes (not when an ancestor's does): a pool learns that
// an entry came back without looking at all of them.
class ActiveSelfWatcher {
 public:
  virtual ~ActiveSelfWatcher() = default;
  // tag is the number the watcher gave when it started watching this object.
  virtual void OnActiveSelfChanged(GameObject& object, bool active, int tag) = 0;
};

namespace detail {
// True unless &T::Update names Component's own (empty) hook; an inaccessible or overloaded
// Update counts as overridden, so a component with per-frame work is never skipped.
template <class T, class = void>
struct OverridesUpdate : std::true_type {};
template <class T>
struct OverridesUpdate<
    T, std::enable_if_t<std::is_same_v<decltype(&T::Update), void (Component::*)()>>>
    : std::false_type {};
template <class T, class = void>
struct OverridesLateUpdate : std::true_type {};
template <class T>
struct OverridesLateUpdate<
    T, std::enable_if_t<std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>>>
    : std::false_type {};
}  // namespace detail

// A named node of a scene: a transform, components and child objects. Roots belong to their
// scene, children to their parent. An object made outside a scene (a prefab being built) runs no
// lifecycle until it is added to a started scene.
class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  // This object and every ancestor are active. Kept up to date when an active flag or a parent
  // changes, so reading it costs nothing; while OnDisable runs for a deactivation the object
  // still counts as active, as it was when the hook was called.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs Awake (first time) and OnEnable on the subtree's components that become
  // active; deactivating runs OnDisable on those that stop being active.
  void SetActive(bool value);
  // The watcher hears of every later change of activeSelf with this tag, for as long as
  // watcherLifetime lives; one watcher per object, a new one replaces the old.
  void WatchActiveSelf(ActiveSelfWatcher* watcher, std::weak_ptr<void> watcherLifetime, int tag);

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Makes a new child object (live at once when this object is in a started scene).
  GameObject& CreateChild(std::string name);
  // Takes ownership of a detached object as the last child.
  GameObject& AddChild(std::unique_ptr<GameObject> child);
  // Moves this object under another parent (or to the scene root when newParent is null),
  // keeping its local transform.
  void SetParent(GameObject* newParent);
  // The child with this name, or a descendant by path "A/B/C"; null when there is none.
  GameObject* FindChild(std::string_view path) const;
  int siblingIndex() const;
  void SetAsLastSibling();

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Component& base = ref;
    base.hasUpdate_ = detail::OverridesUpdate<T>::value;
    base.hasLateUpdate_ = detail::OverridesLateUpdate<T>::value;
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    if constexpr (requires { typename T::EngineKindOwner; }) {
      if constexpr (std::is_same_v<typename T::EngineKindOwner, std::remove_const_t<T>>) {
        // An engine component with its own tag: a subclass carries the same tag, so a match
        // is a T.
        for (const auto& c : components_) {
          if (c->engineKind() == T::kEngineKind && !c->destroyed()) {
            return static_cast<T*>(c.get());
          }
        }
        return nullptr;
      }
    }
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) {
        return t;
      }
    }
    return nullptr;
  }

  // First component of type T on this object or below it, in depth-first order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) {
      return nullptr;
    }
    if (T* t = GetComponent<T>()) {
      return t;
    }
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
        return t;
      }
    }
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) {
      return;
    }
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) {
        out.push_back(t);
      }
    }
    for (const auto& child : children_) {
      child->GetComponentsInChildren<T>(out, includeInactive);
    }
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The scene this object lives in, or null while it is detached.
  Scene* scene() const { return scene_; }
  bool destroyed() const { return destroyed_; }
  // Expires when the object is destroyed; tweens and delayed calls hold it to know when to stop.
  std::weak_ptr<void> lifetime() const { return lifetime_; }

 private:
  friend class Scene;

  void Attach(std::unique_ptr<Component> component);
  void SetSceneRecursive(Scene* scene);
  // Runs the lifecycle that catches up with the current state (after activation or attach).
  void RefreshActive();
  void SendDisable();
  // Recomputes the cached flag from the parent's and passes a change on to the children.
  void UpdateActiveInHierarchy();

  std::string name_;
  Transform transform_{*this};
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  ActiveSelfWatcher* watcher_ = nullptr;
  std::weak_ptr<void> watcherLifetime_{};
  int watcherTag_ = 0;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace engine
