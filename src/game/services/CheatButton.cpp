/*
 * Takes its object off the scene in Start and passes GiveCoins on to the injected cheat manager.
 */
#include "game/services/CheatButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/services/CheatManager.h"

namespace game {

void CheatButton::Inject(engine::Container& c) {
  cheatManager = &c.Get<CheatManager>();
}

void CheatButton::Start() {
  rectTransform = gameObject().GetComponent<engine::RectTransform>();
  scene().Destroy(gameObject());
  // Components are still read after Destroy, so this relies on the object staying alive until
  // Start has returned.
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    button->onClick.AddListener([this] { GiveCoins(); });
  }
}

void CheatButton::GiveCoins() {
  cheatManager->GiveCoins();
}

}  // namespace game
