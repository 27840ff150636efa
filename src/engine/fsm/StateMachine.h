#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class StateMachine;

// One state of a StateMachine. Entry, per-frame and exit operations are empty by default; the
// default entry and exit write a trace line to the engine log.
class State {
 public:
  virtual ~State() = default;
  virtual void Enter();
  virtual void Execute() {}
  virtual void Exit();
  // Name used in traces and errors (the class name by default).
  virtual std::string Name() const;

  StateMachine& machine() const { return *machine_; }

 private:
  friend class StateMachine;
  StateMachine* machine_ = nullptr;
};

// Typed states, one instance per type. Changes are deferred: a request is only recorded, and the
// next Update runs the current state's exit, makes the requested state current and runs its
// entry, then the current state's per-frame operation. A second request while one is pending is
// refused with an error and dropped; so is a request for a type that was never added.
class StateMachine {
 public:
  StateMachine() = default;
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  // Adds a state of type T made with args; adding a type again keeps the first instance.
  template <class T, class... Args>
  T& AddState(Args&&... args) {
    if (State* existing = Find(typeid(T))) {
      return static_cast<T&>(*existing);
    }
    auto state = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *state;
    state->machine_ = this;
    states_.push_back({typeid(T), std::move(state)});
    return ref;
  }

  // Names the state the machine begins in; its entry runs on the first Update.
  template <class T>
  void SetInitialState() {
    State* s = Find(typeid(T));
    assert(s && "initial state must be added first");
    current_ = s;
    enterPending_ = true;
  }

  // Records a change to T. False (with an error logged) when another change is pending or T was
  // never added.
  template <class T>
  bool ChangeState() {
    return Request(typeid(T));
  }

  template <class T>
  bool IsInState() const {
    return current_ && currentType() == std::type_index(typeid(T));
  }

  template <class T>
  T* GetState() const {
    return static_cast<T*>(Find(typeid(T)));
  }

  State* current() const { return current_; }
  bool hasPendingChange() const { return pending_ != nullptr; }

  // Runs the pending exit and entry, then the current state's per-frame operation.
  void Update();
  // Drops every state (no exit runs); the machine is empty afterwards.
  void RemoveAllStates();

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<State> state;
  };

  bool Request(std::type_index type);
  State* Find(std::type_index type) const;
  std::type_index currentType() const;

  std::vector<Entry> states_;
  State* current_ = nullptr;
  State* pending_ = nullptr;
  bool enterPending_ = false;
  bool updating_ = false;
  bool removeRequested_ = false;
};

// A component that owns a machine: it adds its states when it starts and runs the machine on
// every frame.
class StateMachineComponent : public Component {
 public:
  void Start() override;
  void Update() override;
  StateMachine& machine() { return machine_; }

 protected:
  // Adds the states and names the initial one; called once, when the component starts.
  virtual void AddStates() = 0;

 private:
  StateMachine machine_;
};

}  // namespace engine
