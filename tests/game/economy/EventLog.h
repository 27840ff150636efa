/*
 * Subscribes to chosen events on a bus and appends each raise to one vector in arrival order, so
 * that tests can compare whole sequences or count a single event.
 */
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "game/core/EventManager.h"

using namespace game;

namespace economy_test {

// Records, in order, every raise of the events it was told to watch.
class EventLog {
 public:
  EventLog(EventManager& bus, std::initializer_list<GameEvent> watched) {
    for (GameEvent e : watched) {
      // The listener keeps the tap's raw address. Holding taps by unique_ptr keeps those addresses
      // valid when taps_ grows. A tap also points back to this log, so the log must stay where it
      // was built.
      taps_.push_back(std::make_unique<Tap>(Tap{this, e}));
      listeners_.emplace_back(bus, e, EventManager::Listener::Of(taps_.back().get(), [](Tap& tap) {
                                tap.log->events.push_back(tap.event);
                              }));
    }
  }

  int Count(GameEvent e) const {
    int n = 0;
    for (GameEvent seen : events) {
      n += seen == e ? 1 : 0;
    }
    return n;
  }

  std::vector<GameEvent> events;

 private:
  struct Tap {
    EventLog* log = nullptr;
    GameEvent event = GameEvent::EMPTY_LEVEL_BUILT;
  };
  // Declared before listeners_ so that the listeners are destroyed first, while their taps still
  // exist.
  std::vector<std::unique_ptr<Tap>> taps_;
  std::vector<ScopedListener> listeners_;
};

}  // namespace economy_test
