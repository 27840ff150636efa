#pragma once

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

class CheatManager;

// A give-coins control that takes itself off the screen as soon as it starts: coins are given
// only when something else calls GiveCoins.
class CheatButton : public engine::Component {
 public:
  // Injected, required (the cheat buttons sit beside the cheat manager): never null once
  // injected.
  CheatManager* cheatManager = nullptr;
  engine::RectTransform* rectTransform = nullptr;

  void Inject(engine::Container& c) override;
  // Removes its own object, then binds its button (if any) to GiveCoins.
  void Start() override;
  void GiveCoins();
};

}  // namespace game
