#pragma once

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Text;
}

namespace game {

class CoinsManager;

// The coin balance on the HUD, in the shortened number format. Refreshes on
// COINS_VALUE_CHANGED only.
class CoinsIndicator : public engine::Component {
 public:
  engine::Text* coinsLabel = nullptr;  // the label on its own object, taken when it starts
  CoinsManager* coinsManager = nullptr;
  EventManager* eventManager = nullptr;

  void Inject(engine::Container& c) override;
  // Takes the label, listens for COINS_VALUE_CHANGED and shows the balance once.
  void Start() override;

  void UpdateIndicator();

 private:
  ScopedListener coinsChanged_{};
};

}  // namespace game
