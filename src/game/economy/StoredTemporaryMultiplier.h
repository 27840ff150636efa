#pragma once

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace game {

class BoostManager;

// Keeps a running temporary multiplier (the crystal shop's boost for a video) in the store, so
// that a game killed or quit while it runs gets the rest of it back at the next start instead of
// losing what the video paid for.
//
// Stored under "temporary_multiplier" as "value,seconds left," (an integer list, seconds in
// whole tenths) from the moment the boost starts, the seconds left rewritten once a second while
// it runs (beside the income, at the same commit pace), and removed when it ends. The countdown
// runs in game time, as the boost's does: time away does not use it up. At the end of loading a
// stored boost starts again with the seconds it had left; anything else stored there (damaged or
// out of range) is dropped with one line.
class StoredTemporaryMultiplier : public engine::Component {
 public:
  static constexpr const char* kKey = "temporary_multiplier";
  // The most the crystal shop's boost lasts, with room to spare: a longer stored countdown is no
  // boost the game gave.
  static constexpr double kMaxSeconds = 24.0 * 3600.0;

  BoostManager* boostManager = nullptr;  // injected; required
  EventManager* eventManager = nullptr;  // injected; required

  void Inject(engine::Container& c) override;
  void Awake() override;
  void Update() override;

 private:
  void Started();
  void Ended();
  void Restore();
  void Write();

  ScopedListener activated_{};
  ScopedListener deactivated_{};
  ScopedListener loaded_{};
  bool running_ = false;
  double lastWrite_ = 0.0;  // the app's real time of the last write
  char text_[48] = {};      // reused, so a steady frame allocates nothing
};

}  // namespace game
