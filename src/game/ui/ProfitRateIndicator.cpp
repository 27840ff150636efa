/*
 * Start subscribes one refresh method to several game events, and each refresh works out the rate
 * anew from the field and the boosts, so no stored rate can go stale. Injection has to come first,
 * since both Start and the refresh dereference the injected managers.
 */
#include "game/ui/ProfitRateIndicator.h"

#include <array>
#include <cassert>
#include <iterator>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/economy/BoostManager.h"
#include "game/field/FieldData.h"

namespace game {

void ProfitRateIndicator::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  fieldData = &c.Get<FieldData>();
  boostManager = &c.Get<BoostManager>();
}

void ProfitRateIndicator::Start() {
  label = gameObject().GetComponent<engine::Text>();
  assert(label && "ProfitRateIndicator needs a Text on its object");
  constexpr GameEvent kEvents[] = {GameEvent::ELEMENT_UNBOXED, GameEvent::ELEMENT_DESTROYED,
                                   GameEvent::MERGE, GameEvent::LOADNIG_COMPLETED,
                                   GameEvent::MULTIPLIER_CHANGED};
  // Ties the event list to the listener array's size in the header: an event added in only one
  // place stops the build.
  static_assert(std::size(kEvents) == std::tuple_size_v<decltype(listeners_)>);
  for (size_t i = 0; i < listeners_.size(); ++i) {
    listeners_[i] =
        ScopedListener(*eventManager, kEvents[i], this, &ProfitRateIndicator::UpdateIndicator);
  }
}

void ProfitRateIndicator::UpdateIndicator() {
  // An income of 6.25 a second with a total multiplier of 2 gives 12.5.
  const double rate = fieldData->GetProfitPerSecond(type) * boostManager->TotalMultiplier();
  label->SetText(DoubleExtension::ToShortenedString(rate) + app().localization().Get("per_second"));
}

}  // namespace game
