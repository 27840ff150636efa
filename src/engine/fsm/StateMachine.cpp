/*
 * Runs a set of states with one current, and switches between them at a fixed point of the frame.
 * Request looks the wanted type up among the added states and stores it in pending_, which the
 * next Update consumes through Exit, Enter and Execute. While Update runs it sets updating_, so
 * that RemoveAllStates called by a state leaves the deletion to the end of that Update.
 */
#include "engine/fsm/StateMachine.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

std::string State::Name() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // A state is named by its class alone: the namespace it lives in is the code's layout, not
  // part of what the logs and dumps report.
  const size_t qualifier = name.rfind("::");
  // Template names stay whole, since the last "::" may lie inside their arguments; "game::Idle"
  // becomes "Idle".
  if (qualifier != std::string::npos && name.find('<') == std::string::npos) {
    name.erase(0, qualifier + 2);
  }
  return name;
}

void State::Enter() {
  Log::Info("fsm: enter " + Name());
}

void State::Exit() {
  Log::Info("fsm: exit " + Name());
}

State* StateMachine::Find(std::type_index type) const {
  for (const auto& e : states_) {
    if (e.type == type) {
      return e.state.get();
    }
  }
  return nullptr;
}

std::type_index StateMachine::currentType() const {
  for (const auto& e : states_) {
    if (e.state.get() == current_) {
      return e.type;
    }
  }
  return typeid(void);
}

bool StateMachine::Request(std::type_index type) {
  State* target = Find(type);
  if (!target) {
    Log::Error(std::string("fsm: cannot change to a state that was not added: ") + type.name());
    return false;
  }
  if (pending_) {
    Log::Error("fsm: change to " + target->Name() + " refused, a change to " + pending_->Name() +
               " is pending");
    return false;
  }
  // The current state is accepted as a target too: it then exits and enters again.
  pending_ = target;
  return true;
}

void StateMachine::Update() {
  updating_ = true;
  if (enterPending_ && current_) {
    enterPending_ = false;
    current_->Enter();
  }
  if (pending_) {
    State* next = pending_;
    // Cleared before the calls below, so that a change requested in Exit or Enter is kept for the
    // next Update.
    pending_ = nullptr;
    if (current_) {
      current_->Exit();
    }
    current_ = next;
    current_->Enter();
  }
  if (current_) {
    current_->Execute();
  }
  updating_ = false;
  if (removeRequested_) {
    RemoveAllStates();
  }
}

void StateMachine::RemoveAllStates() {
  // Cleared at once, so that Update skips Execute when Enter asked for the removal.
  current_ = nullptr;
  if (updating_) {
    // A state is running; it goes once its operation has returned.
    removeRequested_ = true;
    pending_ = nullptr;
    return;
  }
  removeRequested_ = false;
  pending_ = nullptr;
  enterPending_ = false;
  states_.clear();
}

void StateMachineComponent::Start() {
  AddStates();
}

void StateMachineComponent::Update() {
  machine_.Update();
}

}  // namespace engine
