#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// A reference to a component that turns null once the component or its object is destroyed, so
// links between objects (navigation neighbours, the pressed control of a pointer) never dangle.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  // Converts from a pointer implicitly, so a ComponentRef reads like the pointer it replaces.
  ComponentRef(T* component) { Reset(component); }

  void Reset(T* component = nullptr) {
    component_ = component;
    owner_ = component ? &component->gameObject() : nullptr;
    life_ = owner_ ? owner_->lifetime() : std::weak_ptr<void>{};
  }

  // The component, or null when it is gone (or was never set).
  T* get() const {
    if (!component_ || life_.expired()) {
      return nullptr;
    }
    // The object lives; the component may have been removed from it on its own.
    const Component* wanted = component_;
    for (const auto& c : owner_->components()) {
      if (c.get() == wanted) {
        return c->destroyed() ? nullptr : component_;
      }
    }
    return nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when both name the same component (whether or not it still lives).
  bool Is(const T* component) const { return component_ == component; }

 private:
  T* component_ = nullptr;
  GameObject* owner_ = nullptr;
  std::weak_ptr<void> life_{};
};

}  // namespace engine
