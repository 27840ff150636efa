/*
 * Writes the coin balance into a text label, once at the start and again on each change event.
 */
#include "game/ui/CoinsIndicator.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/economy/CoinsManager.h"

namespace game {

void CoinsIndicator::Inject(engine::Container& c) {
  coinsManager = &c.Get<CoinsManager>();
  eventManager = &c.Get<EventManager>();
}

void CoinsIndicator::Start() {
  coinsLabel = gameObject().GetComponent<engine::Text>();
  assert(coinsLabel && "CoinsIndicator needs a Text on its object");
  coinsChanged_ = ScopedListener(*eventManager, GameEvent::COINS_VALUE_CHANGED, this,
                                 &CoinsIndicator::UpdateIndicator);
  // The event reports changes only, so without this call the label would keep its scene text until
  // the balance first changed.
  UpdateIndicator();
}

void CoinsIndicator::UpdateIndicator() {
  coinsLabel->SetText(DoubleExtension::ToShortenedString(coinsManager->Coins()));
}

}  // namespace game
