#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "game/core/GameEvent.h"

namespace game {

// The scene's publish/subscribe bus. Any component raises a GameEvent; every listener registered
// for it runs at once, in registration order, on the caller's stack. One bus per scene, made
// eagerly by the scene's composition and discarded with it, registrations and all.
//
// Dispatch works on a snapshot taken when it begins: listeners added or removed while an event is
// being dispatched take effect from the next dispatch of that event. A listener that raises
// another event sees that event's listeners run to completion before it continues (plain nested
// calls, no queue). Only the main thread uses the bus.
class EventManager {
 public:
  // A parameterless callback bound to a target. Two listeners are the same listener when they
  // have the same target and the same method, so a component stops listening with the same
  // expression it started with:
  //
  //   events.StartListening(GameEvent::MERGE, this, &ExperienceManager::OnMerge);
  //   events.StopListening(GameEvent::MERGE, this, &ExperienceManager::OnMerge);
  //
  // A listener holds a raw pointer to its target and does not keep it alive: the target must stop
  // listening before it goes, or use a ScopedListener.
  class Listener {
   public:
    Listener() = default;

    // target->*method(). The target is kept as the class that declares the method, so a derived
    // object registered through a base method is the same listener however it is spelt.
    template <class T, class C>
    static Listener Of(T* target, void (C::*method)());
    template <class T, class C>
    static Listener Of(const T* target, void (C::*method)() const);
    // function(*owner), for adapters that are not methods; captureless lambdas convert. The
    // identity is the owner and the function.
    template <class T>
    static Listener Of(T* owner, std::type_identity_t<void (*)(T&)> function);

    bool empty() const { return invoke_ == nullptr; }
    const void* target() const { return target_; }
    void operator()() const { invoke_(target_, method_.data()); }

    friend bool operator==(const Listener&, const Listener&) = default;

   private:
    // Room for any member function pointer of the ABIs we build for (two words).
    static constexpr std::size_t kMethodSize = 2 * sizeof(void*);
    using Invoke = void (*)(void* target, const unsigned char* method);

    template <class M>
    static Listener Make(void* target, M method, Invoke invoke) {
      static_assert(sizeof(M) <= kMethodSize && std::is_trivially_copyable_v<M>);
      Listener listener;
      listener.target_ = target;
      std::memcpy(listener.method_.data(), &method, sizeof(M));
      listener.invoke_ = invoke;
      return listener;
    }
    template <class M>
    static M Load(const unsigned char* bytes) {
      M method{};
      std::memcpy(&method, bytes, sizeof(M));
      return method;
    }
    // One per class and method type, not per target type, so that a method reached through a
    // derived pointer is the same listener as through a base pointer.
    template <class C, class M>
    static void CallMethod(void* target, const unsigned char* method) {
      (static_cast<C*>(target)->*Load<M>(method))();
    }
    template <class T>
    static void CallFunction(void* owner, const unsigned char* function) {
      Load<void (*)(T&)>(function)(*static_cast<T*>(owner));
    }

    void* target_ = nullptr;
    std::array<unsigned char, kMethodSize> method_{};
    Invoke invoke_ = nullptr;
  };

  EventManager() = default;
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  // Appends listener to the event's list; a listener already there is moved to the end, so it is
  // held once and runs last.
  void StartListening(GameEvent gameEvent, Listener listener);
  // Removes listener from the event's list; nothing happens when it is not there.
  void StopListening(GameEvent gameEvent, Listener listener);
  // Calls the event's listeners in order before returning; nothing happens when there are none.
  void TriggerEvent(GameEvent gameEvent);

  template <class T, class M>
  void StartListening(GameEvent gameEvent, T* target, M method) {
    StartListening(gameEvent, Listener::Of(target, method));
  }
  template <class T, class M>
  void StopListening(GameEvent gameEvent, T* target, M method) {
    StopListening(gameEvent, Listener::Of(target, method));
  }

  bool IsListening(GameEvent gameEvent, const Listener& listener) const;
  template <class T, class M>
  bool IsListening(GameEvent gameEvent, T* target, M method) const {
    return IsListening(gameEvent, Listener::Of(target, method));
  }
  std::size_t ListenerCount(GameEvent gameEvent) const;

  // The dispatches in progress skip listener from now on, in whatever event. Only for a target
  // that is about to be destroyed while an event is being dispatched: an ordinary unregistration
  // still lets the current dispatch call it.
  void CancelPendingCalls(const Listener& listener);

  // Expires with the bus, so a registration that may outlive it can tell.
  std::weak_ptr<void> lifetime() const { return lifetime_; }

 private:
  std::unordered_map<GameEvent, std::vector<Listener>> eventDictionary{};
  // One snapshot per nesting level of dispatch, kept between dispatches so that steady dispatch
  // reuses their storage instead of allocating.
  std::vector<std::vector<Listener>> snapshots_{};
  std::size_t depth_ = 0;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

// A registration that ends with its owner: the destructor stops listening, and also keeps a
// dispatch in progress from calling the listener, since the target is going away. For components
// that can be destroyed while their scene lives (shop items, tutorial steps, dialogs). Safe when
// the bus has already gone.
class ScopedListener {
 public:
  ScopedListener() = default;
  ScopedListener(EventManager& bus, GameEvent gameEvent, EventManager::Listener listener);
  template <class T, class M>
  ScopedListener(EventManager& bus, GameEvent gameEvent, T* target, M method)
      : ScopedListener(bus, gameEvent, EventManager::Listener::Of(target, method)) {}
  ScopedListener(const ScopedListener&) = delete;
  ScopedListener& operator=(const ScopedListener&) = delete;
  ScopedListener(ScopedListener&& other) noexcept;
  // Takes over other's registration; the one held before ends as by Reset, unless it is the very
  // same registration (re-registering on every show keeps it registered).
  ScopedListener& operator=(ScopedListener&& other) noexcept;
  ~ScopedListener();

  // Stops listening now, as StopListening does: a dispatch in progress still calls it.
  void Reset();
  bool active() const { return bus_ != nullptr && !busLifetime_.expired(); }

 private:
  EventManager* bus_ = nullptr;
  std::weak_ptr<void> busLifetime_{};
  GameEvent event_ = GameEvent::EMPTY_LEVEL_BUILT;
  EventManager::Listener listener_{};
};

template <class T, class C>
EventManager::Listener EventManager::Listener::Of(T* target, void (C::*method)()) {
  assert(target != nullptr && method != nullptr);
  return Make(static_cast<C*>(target), method, &CallMethod<C, void (C::*)()>);
}

template <class T, class C>
EventManager::Listener EventManager::Listener::Of(const T* target, void (C::*method)() const) {
  assert(target != nullptr && method != nullptr);
  // The pointer is only ever used as const C* again.
  return Make(const_cast<C*>(static_cast<const C*>(target)), method,
              &CallMethod<const C, void (C::*)() const>);
}

template <class T>
EventManager::Listener EventManager::Listener::Of(T* owner,
                                                  std::type_identity_t<void (*)(T&)> function) {
  assert(owner != nullptr && function != nullptr);
  return Make(const_cast<std::remove_const_t<T>*>(owner), function, &CallFunction<T>);
}

}  // namespace game
