#pragma once

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class ElementDataManager;

// Keeps the crystal shop's entry button hidden until the shop is of use: both families have
// reached rank index 4. Once shown it raises CRYSTAL_SHOP_AVAILABLE and removes itself, so the
// button stays from then on.
class CrystalShopButtonHider : public engine::Component {
 public:
  static constexpr int32_t kShownFrom = 4;

  // Set in the scene: the button's picture and the button.
  engine::Image* image = nullptr;
  engine::Button* button = nullptr;
  // Injected, required (the game scene binds them all): never null once injected.
  ElementDataManager* elementDataManager = nullptr;
  EventManager* eventManager = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
  // Shows the button exactly when the Inanimate family is at index 4 or more and the Life
  // family above 3; hides it otherwise.
  void UpdateState();

 private:
  ScopedListener unlocked_{};
  ScopedListener loaded_{};
  bool shown_ = false;
};

}  // namespace game
