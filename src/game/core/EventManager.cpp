/*
 * Keeps a list of listeners for each event and dispatches from a copy of it, so a listener that
 * registers or unregisters while running does not disturb the loop that called it. A dispatch
 * raised inside another uses the next snapshot slot, and depth_ tells how many slots are in use.
 * ScopedListener ties one registration to an object's life and checks the bus's lifetime token
 * before it touches the bus.
 */
#include "game/core/EventManager.h"

#include <algorithm>
#include <utility>

namespace game {

void EventManager::StartListening(GameEvent gameEvent, Listener listener) {
  assert(!listener.empty());
  // The entry stays once made, also when it empties again.
  std::vector<Listener>& listeners = eventDictionary[gameEvent];
  // With A, B registered, adding A again gives B, A.
  std::erase(listeners, listener);
  listeners.push_back(listener);
}

void EventManager::StopListening(GameEvent gameEvent, Listener listener) {
  if (const auto it = eventDictionary.find(gameEvent); it != eventDictionary.end()) {
    std::erase(it->second, listener);
  }
}

void EventManager::TriggerEvent(GameEvent gameEvent) {
  const auto it = eventDictionary.find(gameEvent);
  if (it == eventDictionary.end() || it->second.empty()) {
    return;
  }
  // The outermost dispatch takes slot 0, one raised by its listeners slot 1, and so on.
  const std::size_t level = depth_;
  if (snapshots_.size() <= level) {
    snapshots_.emplace_back();
  }
  snapshots_[level].assign(it->second.begin(), it->second.end());
  ++depth_;
  // Indexing anew each time: a nested dispatch may grow snapshots_ and move the inner vectors.
  for (std::size_t i = 0; i < snapshots_[level].size(); ++i) {
    // A copy, because the listener may destroy its own target, and CancelPendingCalls then blanks
    // this very entry while the call is still running.
    const Listener listener = snapshots_[level][i];
    if (!listener.empty()) {
      listener();
    }
  }
  --depth_;
  // Keeps the storage; an emptied snapshot is also one that CancelPendingCalls no longer scans.
  snapshots_[level].clear();
}

bool EventManager::IsListening(GameEvent gameEvent, const Listener& listener) const {
  const auto it = eventDictionary.find(gameEvent);
  return it != eventDictionary.end() &&
         std::find(it->second.begin(), it->second.end(), listener) != it->second.end();
}

std::size_t EventManager::ListenerCount(GameEvent gameEvent) const {
  const auto it = eventDictionary.find(gameEvent);
  return it == eventDictionary.end() ? 0 : it->second.size();
}

void EventManager::CancelPendingCalls(const Listener& listener) {
  for (std::size_t level = 0; level < depth_; ++level) {
    for (Listener& pending : snapshots_[level]) {
      if (pending == listener) {
        // Blanked rather than erased: the dispatch loops hold indexes into these lists, and
        // erasing would make them skip a listener.
        pending = Listener{};
      }
    }
  }
}

ScopedListener::ScopedListener(EventManager& bus, GameEvent gameEvent,
                               EventManager::Listener listener)
    : bus_(&bus), busLifetime_(bus.lifetime()), event_(gameEvent), listener_(listener) {
  bus.StartListening(gameEvent, listener);
}

ScopedListener::ScopedListener(ScopedListener&& other) noexcept
    : bus_(std::exchange(other.bus_, nullptr)),
      busLifetime_(std::move(other.busLifetime_)),
      event_(other.event_),
      listener_(std::exchange(other.listener_, EventManager::Listener{})) {}

ScopedListener& ScopedListener::operator=(ScopedListener&& other) noexcept {
  if (this == &other) {
    return *this;
  }
  // The bus holds equal listeners once, so both objects may stand for a single entry; resetting
  // here would remove the one being taken over.
  const bool same = bus_ == other.bus_ && event_ == other.event_ && listener_ == other.listener_;
  if (!same) {
    Reset();
  }
  bus_ = std::exchange(other.bus_, nullptr);
  busLifetime_ = std::move(other.busLifetime_);
  event_ = other.event_;
  listener_ = std::exchange(other.listener_, EventManager::Listener{});
  return *this;
}

ScopedListener::~ScopedListener() {
  if (active()) {
    bus_->StopListening(event_, listener_);
    bus_->CancelPendingCalls(listener_);
  }
}

void ScopedListener::Reset() {
  if (active()) {
    bus_->StopListening(event_, listener_);
  }
  bus_ = nullptr;
  busLifetime_.reset();
  // From here active() is false, so the destructor will neither unregister nor cancel pending
  // calls.
  listener_ = EventManager::Listener{};
}

}  // namespace game
