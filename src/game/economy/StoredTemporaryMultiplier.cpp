/*
 * Keeps a running temporary multiplier in the key-value store so that it can go on after a
 * restart. Activation writes it at once, Update refreshes the remaining time, and the end of the
 * countdown deletes the key. When loading completes, Restore checks the stored text and activates
 * the multiplier through BoostManager, whose event leads back to Started. Inject must come before
 * Awake, which needs the event manager for its listeners.
 */
#include "game/economy/StoredTemporaryMultiplier.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/store/KeyValueStore.h"
#include "game/economy/BoostManager.h"

namespace game {

namespace {
constexpr double kWriteEverySeconds = 1.0;
}

void StoredTemporaryMultiplier::Inject(engine::Container& c) {
  boostManager = &c.Get<BoostManager>();
  eventManager = &c.Get<EventManager>();
}

void StoredTemporaryMultiplier::Awake() {
  activated_ = ScopedListener(*eventManager, GameEvent::TEMPORARY_MULTIPLIER_ACTIVATED, this,
                              &StoredTemporaryMultiplier::Started);
  deactivated_ = ScopedListener(*eventManager, GameEvent::TEMPORARY_MULTIPLIER_DEACTIVTED, this,
                                &StoredTemporaryMultiplier::Ended);
  loaded_ = ScopedListener(*eventManager, GameEvent::LOADNIG_COMPLETED, this,
                           &StoredTemporaryMultiplier::Restore);
}

void StoredTemporaryMultiplier::Update() {
  // Measured in unscaled time, so the pace of writing does not follow the game's time scale.
  if (running_ && app().time().unscaledTime - lastWrite_ >= kWriteEverySeconds) {
    Write();
  }
}

void StoredTemporaryMultiplier::Started() {
  running_ = true;
  Write();
}

void StoredTemporaryMultiplier::Ended() {
  running_ = false;
  app().store().DeleteKey(kKey);
}

void StoredTemporaryMultiplier::Write() {
  lastWrite_ = app().time().unscaledTime;
  // Whole tenths, rounded down so that a restore never grants extra time: 12.37 seconds become
  // 123.
  const double seconds = std::floor(static_cast<double>(boostManager->MultiplierTimer()) * 10.0);
  const int length = std::snprintf(text_, sizeof text_, "%d,%.0f,",
                                   static_cast<int>(boostManager->TemporaryMultiplier()), seconds);
  // snprintf returns the length the full text needs, so a value at or above the buffer size means
  // it was cut; the text stored earlier then stays.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof text_) {
    return;
  }
  app().store().AssignString(kKey, std::string_view(text_, static_cast<size_t>(length)));
}

void StoredTemporaryMultiplier::Restore() {
  const std::string* text = app().store().FindString(kKey);
  if (text == nullptr) {
    return;
  }
  int value = 0;
  long tenths = 0;
  char end = 0;
  // All three conversions must succeed. "2,123," reads as multiplier 2 and 123 tenths, while
  // "2,12" lacks the closing comma and is refused, so a text cut short cannot pass for a smaller
  // time.
  const bool read = std::sscanf(text->c_str(), "%d,%ld%c", &value, &tenths, &end) == 3 &&
                    end == ',' && value > 0 && tenths > 0 &&
                    static_cast<double>(tenths) / 10.0 <= kMaxSeconds;
  if (!read) {
    engine::Log::Error("store: unreadable temporary_multiplier, dropped");
    app().store().DeleteKey(kKey);
    return;
  }
  // 123 tenths become 12.3 seconds. The activation event runs Started, which writes the key anew
  // and sets running_.
  boostManager->ActivateTemporaryMultiplier(value, static_cast<float>(tenths) / 10.0f);
}

}  // namespace game
