#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace game {

class CheatManager;

// One of the invisible buttons of the game screen. A tap hands its code to the cheat manager;
// when cheat mode comes on the button pulses once (up to 1.5 times its size and back), the only
// sign a tester gets that the code was taken.
class CheatAction : public engine::Component {
 public:
  static constexpr float kPulseScale = 1.5f;
  static constexpr float kPulseTime = 0.2f;

  std::string code{};  // "1", "2" or "3", set in the scene

  // Injected, required (the cheat buttons sit beside the cheat manager): never null once
  // injected.
  CheatManager* cheatManager = nullptr;
  EventManager* eventManager = nullptr;

  void Inject(engine::Container& c) override;
  // Binds the button's click (when the object has a Button) and listens for CHEAT_ENABLE.
  void Start() override;
  void OnDestroy() override;

  // The button's click.
  void Tap();
  // CHEAT_ENABLE: the pulse.
  void OnCheatEnable();

 private:
  ScopedListener cheatEnabled_{};
};

}  // namespace game
