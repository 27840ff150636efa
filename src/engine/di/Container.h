#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// One instance per kind, handed to everyone who asks for that kind.
//
// A kind is obtained in one of three ways: made by the container (a factory, run on first demand
// or at Install when eager), found in the scene (searched also among inactive objects), or found
// among active objects. A scene container falls back to its parent (the project container, which
// holds the configuration) for kinds it does not bind.
class Container {
 public:
  explicit Container(Scene* scene = nullptr, Container* parent = nullptr)
      : scene_(scene), parent_(parent) {}
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  // Made instances go in the reverse order of their making.
  ~Container();

  void SetParent(Container* parent) { parent_ = parent; }
  Scene* scene() const { return scene_; }

  // Binds T to an instance that someone else owns (the project's configuration).
  template <class T>
  void BindInstance(T& instance) {
    Binding& b = Add<T>(false);
    b.instance = &instance;
  }

  // Binds T to an object the container makes with factory (which resolves its constructor's
  // dependencies from the container it is given).
  template <class T, class Factory>
  requires std::is_invocable_r_v<std::unique_ptr<T>, Factory, Container&> void BindMade(
      Factory factory, bool eager = false) {
    Binding& b = Add<T>(eager);
    b.make = [factory = std::move(factory)](Container& c) mutable -> Owned {
      std::unique_ptr<T> made = factory(c);
      T* raw = made.release();
      return Owned(raw, [](void* p) { delete static_cast<T*>(p); });
    };
  }

  // Binds T to a default-constructed object made by the container.
  template <class T>
  void BindMade(bool eager = false) {
    BindMade<T>([](Container&) { return std::make_unique<T>(); }, eager);
  }

  // Binds Kind to the one Concrete component of the scene, inactive objects included.
  template <class Kind, class Concrete = Kind>
  void BindFromScene(bool eager = false) {
    BindFound<Kind, Concrete>(true, eager);
  }

  // Binds Kind to the one Concrete component among the scene's active objects.
  template <class Kind, class Concrete = Kind>
  void BindFromActive(bool eager = false) {
    BindFound<Kind, Concrete>(false, eager);
  }

  template <class T>
  bool IsBound() const {
    return bindings_.count(typeid(T)) != 0 || (parent_ && parent_->IsBound<T>());
  }

  // True once the instance of T exists (made, found or given).
  template <class T>
  bool IsResolved() const {
    auto it = bindings_.find(typeid(T));
    if (it == bindings_.end()) {
      return parent_ && parent_->IsResolved<T>();
    }
    return it->second.instance != nullptr;
  }

  // The instance of T, made or found now if needed; null when T is not bound or the scene has
  // no such component.
  template <class T>
  T* Resolve() {
    auto it = bindings_.find(typeid(T));
    if (it == bindings_.end()) {
      return parent_ ? parent_->Resolve<T>() : nullptr;
    }
    return static_cast<T*>(Obtain(it->second));
  }

  // As Resolve, for kinds the caller cannot do without. A kind that is missing is a scene
  // composed wrong, a programming error: one line names the kind and the scene, and the process
  // stops there, in every build, before anything runs on a half-made scene.
  template <class T>
  T& Get() {
    T* t = Resolve<T>();
    if (t == nullptr) {
      MissingKind(typeid(T));
    }
    return *t;
  }

  // Makes or finds every eager binding, in the order they were bound.
  void ResolveEager();

  // Writes "di: <kind> is required but <scene> does not bind it" and aborts.
  [[noreturn]] void MissingKind(const std::type_info& kind) const;

  // Hands the container's collaborators to a plain object that code has just made.
  void Inject(Injectable& object) { object.Inject(*this); }

  // Builds a copy of the template in the container's scene, its components injected.
  GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr) {
    assert(scene_);
    return scene_->Instantiate(prefab, parent);
  }

 private:
  using Owned = std::unique_ptr<void, void (*)(void*)>;

  struct Binding {
    bool eager = false;
    bool resolving = false;
    void* instance = nullptr;
    std::function<Owned(Container&)> make;
    std::function<void*()> find;
  };

  template <class T>
  Binding& Add(bool eager) {
    assert(bindings_.count(typeid(T)) == 0 && "each kind is bound once");
    Binding& b = bindings_[typeid(T)];
    b.eager = eager;
    order_.push_back(typeid(T));
    return b;
  }

  template <class Kind, class Concrete>
  void BindFound(bool includeInactive, bool eager) {
    Binding& b = Add<Kind>(eager);
    b.find = [this, includeInactive]() -> void* {
      if (!scene_) {
        return nullptr;
      }
      Concrete* c = scene_->FindObjectOfType<Concrete>(includeInactive);
      return c ? static_cast<Kind*>(c) : nullptr;
    };
  }

  void* Obtain(Binding& b);

  Scene* scene_ = nullptr;
  Container* parent_ = nullptr;
  std::unordered_map<std::type_index, Binding> bindings_;
  std::vector<std::type_index> order_;
  std::vector<Owned> made_;
};

}  // namespace engine
