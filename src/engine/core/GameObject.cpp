/*
 * Keeps a tree in which parents own their children and the scene owns the roots, and caches on
 * each node whether it and its ancestors are active. Changes of flag or parent go through
 * UpdateActiveInHierarchy. OnDisable is sent before the cached flag drops, because SendDisable
 * stops at an object already counted inactive; activation is handed to the scene only after the
 * flag has risen.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::UpdateActiveInHierarchy() {
  const bool value = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  if (value == activeInHierarchy_) {
    return;  // the subtree below already agrees with this object
  }
  activeInHierarchy_ = value;
  for (const auto& child : children_) {
    // A child switched off itself is inactive whatever its parent does, so its subtree cannot
    // change.
    if (child->activeSelf_) {
      child->UpdateActiveInHierarchy();
    }
  }
}

void GameObject::WatchActiveSelf(ActiveSelfWatcher* watcher, std::weak_ptr<void> watcherLifetime,
                                 int tag) {
  watcher_ = watcher;
  watcherLifetime_ = std::move(watcherLifetime);
  watcherTag_ = tag;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) {
    return;
  }
  if (!value) {
    SendDisable();
    activeSelf_ = false;
    UpdateActiveInHierarchy();
  } else {
    activeSelf_ = true;
    UpdateActiveInHierarchy();
    RefreshActive();
  }
  // Told after the hooks have run. The lock keeps the lifetime object alive during the call; once
  // it has expired, watcher_ is not touched.
  if (watcher_ != nullptr) {
    if (const auto alive = watcherLifetime_.lock()) {
      watcher_->OnActiveSelfChanged(*this, activeSelf_, watcherTag_);
    }
  }
}

void GameObject::RefreshActive() {
  if (scene_ && scene_->started() && activeInHierarchy()) {
    scene_->Activate(*this);
  }
}

void GameObject::SendDisable() {
  if (!activeInHierarchy()) {
    return;
  }
  for (const auto& c : components_) {
    if (c->enableSent_) {
      // Cleared before the call, so a hook that leads back here does not get a second OnDisable.
      c->enableSent_ = false;
      c->OnDisable();
    }
  }
  for (const auto& child : children_) {
    if (child->activeSelf_) {
      child->SendDisable();
    }
  }
}

GameObject& GameObject::CreateChild(std::string name) {
  return AddChild(std::make_unique<GameObject>(std::move(name)));
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
  assert(child && !child->parent_);
  GameObject& ref = *child;
  ref.parent_ = this;
  children_.push_back(std::move(child));
  ref.UpdateActiveInHierarchy();
  if (scene_) {
    ref.SetSceneRecursive(scene_);
    ref.RefreshActive();
  }
  return ref;
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) {
    return;
  }
  assert(scene_ && "only objects of a scene can be moved");
  assert(!newParent || newParent->scene_ == scene_);
  const bool wasActive = activeInHierarchy();
  std::vector<std::unique_ptr<GameObject>>& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it =
      std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  assert(it != from.end());
  // Holds ownership while the object is in neither list; erasing an element that still owned it
  // would destroy it.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  // Sent while parent_ and the cached flag are still the old ones. A move between two active
  // parents sends no hook.
  if (wasActive && newParent && !newParent->activeInHierarchy()) {
    SendDisable();
  }
  parent_ = newParent;
  (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));
  UpdateActiveInHierarchy();
  if (!wasActive) {
    RefreshActive();
  }
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& child : children_) {
    if (!child->destroyed_ && child->name_ == head) {
      if (slash == std::string_view::npos) {
        return child.get();
      }
      // A miss does not end the search: with two children named A, "A/B" tries the second when the
      // first has no B.
      if (GameObject* found = child->FindChild(path.substr(slash + 1))) {
        return found;
      }
    }
  }
  return nullptr;
}

int GameObject::siblingIndex() const {
  // A detached root has no sibling list; its own children_ stands in, does not contain it, and so
  // gives 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

void GameObject::SetAsLastSibling() {
  if (!scene_ && !parent_) {
    return;
  }
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it =
      std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  if (it != list.end()) {
    // Keeps the order of the others: a, b, c with a moved becomes b, c, a.
    std::rotate(it, it + 1, list.end());
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.owner_ = this;
  components_.push_back(std::move(component));
  if (scene_) {
    scene_->Register(ref);
    RefreshActive();
  }
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (const auto& c : components_) {
    scene->Register(*c);
  }
  for (const auto& child : children_) {
    child->SetSceneRecursive(scene);
  }
}

}  // namespace engine
