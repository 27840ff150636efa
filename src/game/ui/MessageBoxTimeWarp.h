#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Button;
class Container;
class Text;
}  // namespace engine

namespace game {

class BoostManager;
class FieldData;
class MessageBox;
class ResourceManager;

// A time warp's payout, opened by START_TIME_WARP: the field's base income per second times the
// warp's seconds, shown counting up while the warp's time counts down on the collect button
// (hh:mm:ss) over animationTime seconds. The button then reads "collect" and Close pays.
class MessageBoxTimeWarp : public engine::Component {
 public:
  // Set in the scene.
  engine::Text* lifeCrystalsLabel = nullptr;
  engine::Text* inanimateCrystalsLabel = nullptr;
  engine::Text* buttonLabel = nullptr;
  engine::Button* collectButton = nullptr;
  float animationTime = 2.0f;

  MessageBox* messageBox = nullptr;  // on this object, taken when it wakes

  double lifeCrystalsReward = 0.0;
  double inanimateCrystalsReward = 0.0;
  double lifeCrystalsShown = 0.0;
  double inanimateCrystalsShown = 0.0;
  double timer = 0.0;  // seconds shown on the button, counting down
  bool animationEnded = true;

  // Injected, required (the game scene binds them all): never null once injected.
  EventManager* eventManager = nullptr;
  FieldData* fieldData = nullptr;
  ResourceManager* resourceManager = nullptr;
  BoostManager* boostManager = nullptr;

  void Inject(engine::Container& c) override;
  // Listens for START_TIME_WARP, and for the end of loading, when a warp bought in an earlier run
  // and never collected opens again.
  void Awake() override;
  // While the count-down runs: the time left on the button and the amounts so far.
  void Update() override;

  // Works out the warp's crystals and counts down to them. The coins were taken in the same
  // frame, and the crystals are stored as owed with them until collected: whatever ends the game
  // in between, the next start opens the dialog again with the same crystals.
  void Show();
  // Opens with the warp an earlier run stored, when there is one.
  void ShowStoredOffer();
  void OnWarpAnimationEnd();
  // The collect button: pays the warp's crystals (once per opening) and closes.
  void Close();

  // Whole hours (as many digits as they need), minutes and seconds of a duration, the seconds
  // rounded down: 3600 is "01:00:00", 360000 "100:00:00", 59.5 "00:00:59".
  static std::string FormatTime(double seconds);

 private:
  void CountDown(double seconds);

  ScopedListener warp_{};
  ScopedListener loaded_{};
  bool open_ = false;
};

}  // namespace game
