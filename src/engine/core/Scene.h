#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class App;
class Container;

// A template object: a factory that builds a fresh, detached object tree. Instantiating it adds
// the tree to a scene, where its components are injected and woken.
using Prefab = std::function<std::unique_ptr<GameObject>()>;

// The objects of one loaded scene, their lifecycle and their container.
//
// A scene is built first (objects and components are made but run nothing), then started: every
// component is injected, then the active ones run Awake and OnEnable. From then on objects added
// to it are live at once. Start runs before a component's first Update. Destroy is deferred to the
// end of the frame.
class Scene {
 public:
  Scene(App& app, int buildIndex, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  // Disables and destroys every object, then the container's own instances.
  ~Scene();

  App& app() const { return *app_; }
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  bool started() const { return started_; }

  // The scene's container; the installer binds into it before Start.
  Container& container() { return *container_; }

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject& AddRoot(std::unique_ptr<GameObject> object);
  // Builds a copy of the template under parent (or as a root) and injects its components.
  GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

  // Deferred: the object (or component) stops at the end of the current frame.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots_) {
      if (root->destroyed()) {
        continue;
      }
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) {
        return t;
      }
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& root : roots_) {
      if (!root->destroyed()) {
        root->GetComponentsInChildren<T>(out, includeInactive);
      }
    }
    return out;
  }

  // An active object by hierarchy path ("Canvas/Panel/Button") or, when the text has no slash,
  // by name anywhere in the scene. Null when there is none. With a bare name, *ambiguous is set
  // when more than one active object has it.
  GameObject* Find(std::string_view nameOrPath, bool* ambiguous = nullptr) const;

  // Composition is done: inject every component, then wake the active ones.
  void Start();

  // Frame steps, called by the app in this order.
  void RunStarts();
  void Update();
  void LateUpdate();
  void FlushDestroyed();

  void SendFocus(bool hasFocus);
  void SendPause(bool paused);
  void SendQuit();

  // Every live component in the order it joined the scene (for the renderer and input).
  const std::vector<Component*>& components() const { return components_; }

 private:
  friend class Component;
  friend class GameObject;

  void Register(Component& component);
  // Takes a component that is going out of every list (its slots become null until the lists
  // are compacted at the end of FlushDestroyed).
  void Unlist(Component& component);
  void Inject(Component& component);
  // Runs Inject, Awake and OnEnable on the subtree as far as its state calls for.
  void Activate(GameObject& object);
  void Teardown(GameObject& object);
  void RemoveFromOwner(GameObject& object);

  App* app_ = nullptr;
  int buildIndex_ = 0;
  std::string name_;
  bool started_ = false;
  std::unique_ptr<Container> container_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;
  // Subsets of components_ in the same order: those whose type has an Update or a LateUpdate,
  // and those that have not started yet. Each frame walks only these.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> unstarted_;
  // Something may have become ready to start since RunStarts last looked (a component joined,
  // an object was activated, a component enabled); otherwise RunStarts has nothing to do.
  bool startsPending_ = false;
  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  std::vector<Component*> startQueue_;
  bool compact_ = false;
};

}  // namespace engine
