/*
 * Carries a scene's objects through injection, Awake, OnEnable, Start, the frame updates and
 * deferred destruction. roots_ and each object's children own the tree, while components_,
 * updaters_, lateUpdaters_ and unstarted_ hold plain pointers into it, so a component has to be
 * unlisted before its owner frees it. Flags on each component record which hooks it has had, so
 * going over the same subtree again sends nothing twice. Hooks may change the scene while a list
 * is being walked; removal therefore only nulls slots, and FlushDestroyed closes the gaps.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/di/Container.h"

namespace engine {

Scene::Scene(App& app, int buildIndex, std::string name)
    : app_(&app),
      buildIndex_(buildIndex),
      name_(std::move(name)),
      container_(std::make_unique<Container>(this)) {}

Scene::~Scene() {
  // Components may still call into made objects (the event bus) from OnDisable and OnDestroy,
  // so objects go first and the container's instances after them.
  for (const auto& root : roots_) {
    if (root->activeSelf()) {
      root->SendDisable();
    }
  }
  for (const auto& root : roots_) {
    Teardown(*root);
  }
  // These lists point into the objects that roots_.clear() frees, so they are emptied before it.
  components_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  unstarted_.clear();
  roots_.clear();
  container_.reset();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  if (parent) {
    return parent->CreateChild(std::move(name));
  }
  return AddRoot(std::make_unique<GameObject>(std::move(name)));
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> object) {
  assert(object && !object->parent());
  // Taken before the move empties object; the GameObject itself keeps its address when roots_
  // grows.
  GameObject& ref = *object;
  roots_.push_back(std::move(object));
  ref.SetSceneRecursive(this);
  ref.RefreshActive();
  return ref;
}

GameObject& Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
  std::unique_ptr<GameObject> copy = prefab();
  assert(copy);
  return parent ? parent->AddChild(std::move(copy)) : AddRoot(std::move(copy));
}

// Relies on hasUpdate_ and hasLateUpdate_, which AddComponent sets before it attaches the
// component. Raising startsPending_ makes the next RunStarts look at the newcomer.
void Scene::Register(Component& component) {
  components_.push_back(&component);
  if (component.hasUpdate_) {
    updaters_.push_back(&component);
  }
  if (component.hasLateUpdate_) {
    lateUpdaters_.push_back(&component);
  }
  if (!component.started_) {
    unstarted_.push_back(&component);
  }
  startsPending_ = true;
}

void Scene::Unlist(Component& component) {
  // Nulls the slot instead of erasing it: the walks go by index, and an erase would shift the next
  // component into a slot already passed, so it would miss its call.
  auto clear = [&component](std::vector<Component*>& list) {
    auto it = std::find(list.begin(), list.end(), &component);
    if (it != list.end()) {
      *it = nullptr;
    }
  };
  clear(components_);
  if (component.hasUpdate_) {
    clear(updaters_);
  }
  if (component.hasLateUpdate_) {
    clear(lateUpdaters_);
  }
  // A component that started this frame is still listed until RunStarts next walks the list.
  clear(unstarted_);
  compact_ = true;
}

void Scene::Inject(Component& component) {
  if (!component.injected_) {
    // Set before the call, so a nested pass that reaches this component again does not inject it
    // twice.
    component.injected_ = true;
    component.Inject(*container_);
  }
}

void Scene::Activate(GameObject& object) {
  startsPending_ = true;
  // Inject the whole subtree first, inactive parts included, so that no Awake sees a
  // neighbour without its collaborators. Recursive, so showing an object again (a pop-up's label
  // every payout) allocates nothing.
  auto inject = [this](auto& self, GameObject& o) -> void {
    for (const auto& c : o.components_) {
      Inject(*c);
    }
    for (const auto& child : o.children_) {
      self(self, *child);
    }
  };
  inject(inject, object);
  // Then wake in hierarchy order. Awake may add components or children; index loops see them.
  auto wake = [](auto& self, GameObject& o) -> void {
    if (!o.activeInHierarchy() || o.destroyed_) {
      return;
    }
    for (size_t i = 0; i < o.components_.size(); ++i) {
      // The plain pointer stays good when Awake adds a component and the vector of unique_ptrs
      // reallocates; a reference to the slot would not.
      Component* c = o.components_[i].get();
      if (c->destroyed_) {
        continue;
      }
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      // Tested again after Awake, which may have disabled the component or deactivated its object.
      // In that case awoken_ stays true and enableSent_ false, so a later activation sends
      // OnEnable without a second Awake.
      if (c->enabled_ && !c->enableSent_ && o.activeInHierarchy()) {
        c->enableSent_ = true;
        c->OnEnable();
      }
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
      self(self, *o.children_[i]);
    }
  };
  wake(wake, object);
}

void Scene::Start() {
  assert(!started_);
  started_ = true;
  // Covers every root before the first Awake. Activate injects only its own subtree, so without
  // this an Awake in the first root could meet uninjected components in the second.
  for (Component* c : components_) {
    Inject(*c);
  }
  for (size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i]->activeSelf()) {
      Activate(*roots_[i]);
    }
  }
}

void Scene::RunStarts() {
  // Start may add or enable components; those join this pass when they are ready too.
  while (startsPending_) {
    // Lowered before the pass so that a Start can raise it again. If A's Start adds B, Register
    // raises the flag, and the next pass drops A and queues B once it is awake and enabled.
    // Components that are not ready stay in unstarted_ without keeping the loop going.
    startsPending_ = false;
    startQueue_.clear();
    // No hook runs during this walk, so the list can drop what has started as it goes.
    size_t kept = 0;
    for (Component* c : unstarted_) {
      if (c == nullptr || c->started_) {
        continue;
      }
      // Compacts in place; kept never passes the read position. With A started, the list [A, null,
      // B, C] becomes [B, C] and is cut to size 2.
      unstarted_[kept++] = c;
      if (c->awoken_ && c->isActiveAndEnabled()) {
        startQueue_.push_back(c);
      }
    }
    unstarted_.resize(kept);
    if (startQueue_.empty()) {
      return;
    }
    // Lower StartOrder goes first and ties keep the order of joining: orders 2, 1, 2 run as
    // second, first, third.
    std::stable_sort(startQueue_.begin(), startQueue_.end(),
                     [](Component* a, Component* b) { return a->StartOrder() < b->StartOrder(); });
    for (Component* c : startQueue_) {
      // An earlier Start may have disabled or destroyed it.
      if (!c->started_ && c->isActiveAndEnabled()) {
        c->started_ = true;
        c->Start();
      }
    }
  }
}

void Scene::Update() {
  // Components that join during the walk wait for the next frame.
  const size_t count = updaters_.size();
  // Slots below count stay in place during the walk, because the lists are only compacted in
  // FlushDestroyed. The slot is read afresh each time, since an Update may null it or make the
  // vector reallocate.
  for (size_t i = 0; i < count; ++i) {
    Component* c = updaters_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) {
      c->Update();
    }
  }
}

void Scene::LateUpdate() {
  const size_t count = lateUpdaters_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = lateUpdaters_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) {
      c->LateUpdate();
    }
  }
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyed_) {
    return;
  }
  // The whole subtree is marked at once, so lookups that test destroyed_ skip it for the rest of
  // the frame although its memory remains until FlushDestroyed. A later Destroy on a descendant
  // returns early.
  auto mark = [](auto& self, GameObject& o) -> void {
    o.destroyed_ = true;
    for (const auto& c : o.components_) {
      c->destroyed_ = true;
    }
    for (const auto& child : o.children_) {
      self(self, *child);
    }
  };
  mark(mark, object);
  pendingObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyed_) {
    return;
  }
  component.destroyed_ = true;
  pendingComponents_.push_back(&component);
}

// A parent is disabled before its children but destroyed after them. For parent P with child C the
// order is P OnDisable, C OnDisable, C OnDestroy, P OnDestroy. Clearing each flag before its hook
// keeps the hook from being sent again.
void Scene::Teardown(GameObject& object) {
  for (const auto& c : object.components_) {
    if (c->enableSent_) {
      c->enableSent_ = false;
      c->OnDisable();
    }
  }
  for (const auto& child : object.children_) {
    Teardown(*child);
  }
  for (const auto& c : object.components_) {
    if (c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
  }
  // Expires the weak pointers given out by lifetime(), before the object's memory goes.
  object.lifetime_.reset();
}

void Scene::RemoveFromOwner(GameObject& object) {
  // Unlist the subtree's components before the objects go.
  auto unlist = [this](auto& self, GameObject& o) -> void {
    for (const auto& c : o.components_) {
      Unlist(*c);
    }
    for (const auto& child : o.children_) {
      self(self, *child);
    }
  };
  unlist(unlist, object);
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  if (it != list.end()) {
    // Frees the object with its whole subtree; the reference passed in is dangling from here on.
    list.erase(it);
  }
}

void Scene::FlushDestroyed() {
  // Teardown may destroy more; loop until nothing is pending.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    std::vector<Component*> components;
    // Swapped out so that a Destroy called from a hook fills the empty member list, for the next
    // round, and not the one being walked.
    components.swap(pendingComponents_);
    for (Component* c : components) {
      if (c->owner_->destroyed_) {
        continue;  // goes with its object
      }
      if (c->enableSent_) {
        c->enableSent_ = false;
        c->OnDisable();
      }
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
      Unlist(*c);
      auto& owned = c->owner_->components_;
      owned.erase(
          std::find_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; }));
    }
    std::vector<GameObject*> objects;
    objects.swap(pendingObjects_);
    // Skip objects whose ancestor is also going; they go with it.
    auto ancestorPending = [&objects](GameObject* o) {
      // Destroying a child and then its parent queues both. Only the parent may stay in tops:
      // removing it frees the child, and a second removal would touch freed memory.
      for (GameObject* p = o->parent_; p; p = p->parent_) {
        if (std::find(objects.begin(), objects.end(), p) != objects.end()) {
          return true;
        }
      }
      return false;
    };
    std::vector<GameObject*> tops;
    for (GameObject* o : objects) {
      if (!ancestorPending(o)) {
        tops.push_back(o);
      }
    }
    // Every top is torn down before any is removed, so a hook in one can still reach objects in
    // another.
    for (GameObject* o : tops) {
      Teardown(*o);
    }
    for (GameObject* o : tops) {
      RemoveFromOwner(*o);
    }
  }
  if (compact_) {
    for (auto* list : {&components_, &updaters_, &lateUpdaters_, &unstarted_}) {
      list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    }
    compact_ = false;
  }
}

GameObject* Scene::Find(std::string_view nameOrPath, bool* ambiguous) const {
  if (ambiguous) {
    *ambiguous = false;
  }
  if (nameOrPath.find('/') != std::string_view::npos) {
    // "A/B/C" splits into the root name "A" and the path "B/C" for FindChild. Roots sharing a name
    // are tried in turn until one gives an active object; ambiguous stays false for paths.
    const auto slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    for (const auto& root : roots_) {
      if (root->destroyed_ || root->name() != head) {
        continue;
      }
      GameObject* found = root->FindChild(nameOrPath.substr(slash + 1));
      if (found && found->activeInHierarchy()) {
        return found;
      }
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  auto search = [&](auto& self, GameObject& o) -> void {
    // activeSelf is enough here, because the walk starts at the roots and never goes below an
    // inactive object.
    if (o.destroyed_ || !o.activeSelf()) {
      return;
    }
    if (o.name() == nameOrPath) {
      // The first match in depth-first order is the result; the walk goes on after it so that a
      // second match can set ambiguous.
      if (found && ambiguous) {
        *ambiguous = true;
      }
      if (!found) {
        found = &o;
      }
    }
    for (const auto& child : o.children_) {
      self(self, *child);
    }
  };
  for (const auto& root : roots_) {
    search(search, *root);
  }
  return found;
}

// Reaches every component that has had Awake, even if it is disabled or its object inactive. The
// size is read again each step, so awake components that join during the walk are told too.
void Scene::SendFocus(bool hasFocus) {
  for (size_t i = 0; i < components_.size(); ++i) {
    if (Component* c = components_[i]; c && c->awoken_ && !c->destroyed_) {
      c->OnApplicationFocus(hasFocus);
    }
  }
}

void Scene::SendPause(bool paused) {
  for (size_t i = 0; i < components_.size(); ++i) {
    if (Component* c = components_[i]; c && c->awoken_ && !c->destroyed_) {
      c->OnApplicationPause(paused);
    }
  }
}

void Scene::SendQuit() {
  for (size_t i = 0; i < components_.size(); ++i) {
    if (Component* c = components_[i]; c && c->awoken_ && !c->destroyed_) {
      c->OnApplicationQuit();
    }
  }
}

}  // namespace engine
