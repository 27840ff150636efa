/*
 * Drives the attention mark from game events, using state for what it announces and anim as a gate
 * against overlapping pulse runs. An unlock turns it red; a change in advert availability turns it
 * yellow and starts three pulses, whose completion either hides it or keeps it for a pending
 * unlock. Opening the shop kills the pulses and returns everything to DISABLE. Injection has to
 * come before Awake, which subscribes through the event manager.
 */
#include "game/shops/ElementForAdAvailabeIndicator.h"
#include "game/core/MyDebug.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/economy/ResourceManager.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"
#include "game/shops/CrystalShop.h"

namespace game {

void ElementForAdAvailabeIndicator::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  resourceManager = &c.Get<ResourceManager>();
  crystalShop = &c.Get<CrystalShop>();
  fieldData = &c.Get<FieldData>();
  elementDataManager = &c.Get<ElementDataManager>();
}

void ElementForAdAvailabeIndicator::Awake() {
  state = STATE::DISABLE;
  Show(false);
  using Self = ElementForAdAvailabeIndicator;
  EventManager& bus = *eventManager;
  listeners_[0] =
      ScopedListener(bus, GameEvent::NEW_ELEMENT_UNLOCKED, this, &Self::NewElementUnlocked);
  listeners_[1] =
      ScopedListener(bus, GameEvent::ELEMENT_FOR_AD_ALLOWED, this, &Self::CheckAvailability);
  listeners_[2] =
      ScopedListener(bus, GameEvent::CRYSTAL_SHOP_FILED, this, &Self::CheckAvailability);
  listeners_[3] = ScopedListener(bus, GameEvent::CRYSTAL_SHOP_OPENED, this, &Self::ResetState);
}

// Each family has to reach the index by itself: best indices of 6 and 3 do not pass, 4 and 4 do.
bool ElementForAdAvailabeIndicator::BothFamiliesGrown() const {
  return elementDataManager->GetMaxUnlocked(ElementType::Inanimate) >= kMinBestIndex &&
         elementDataManager->GetMaxUnlocked(ElementType::Life) >= kMinBestIndex;
}

void ElementForAdAvailabeIndicator::Show(bool shown) {
  if (indicator != nullptr) {
    indicator->SetActive(shown);
  }
}

void ElementForAdAvailabeIndicator::ResetState() {
  // A pulse run still going would otherwise bring back the state the opening just cleared.
  pulses_.Kill();
  state = STATE::DISABLE;
  Show(false);
  anim = false;
}

void ElementForAdAvailabeIndicator::NewElementUnlocked() {
  if (!BothFamiliesGrown()) {
    return;
  }
  state = STATE::NEW_ELEMENT;
  if (dot != nullptr) {
    dot->color = kRed;
  }
  Show(true);
  anim = false;
}

void ElementForAdAvailabeIndicator::CheckAvailability() {
  MyDebug::Log("CheckAvailability");
  if (anim) {
    return;
  }
  // Raised before the family check, so a call refused there also holds off later ones until anim
  // is cleared.
  anim = true;
  if (!BothFamiliesGrown()) {
    return;
  }
  if (dot != nullptr) {
    dot->color = kYellow;
  }
  Show(true);
  // In WAIT the pulses have already run since the last reset, so the yellow mark simply comes on
  // and stays.
  if (state == STATE::WAIT) {
    anim = false;
    return;
  }
  // A pending unlock survives the pulses: from NEW_ELEMENT the mark is still shown afterwards,
  // while from DISABLE it hides and the state becomes WAIT.
  nextState = state == STATE::NEW_ELEMENT ? STATE::NEW_ELEMENT : STATE::WAIT;
  // With nothing to animate, no completion callback would come, so the state is settled here.
  if (indicator == nullptr) {
    state = nextState;
    anim = false;
    return;
  }
  engine::TweenManager& tweens = app().tweens();
  engine::Transform& target = indicator->transform();
  const engine::Vector3 strength{kPulseStrength, kPulseStrength, kPulseStrength};
  pulses_ = tweens.Sequence();
  // The punches start at 0, 3 and 6 seconds and last one second each, so the completion comes at 7
  // seconds.
  pulses_.Insert(0.0f, tweens.PunchScale(target, strength, kPulseSeconds, kPulseVibrato, 0.1f))
      .Insert(3.0f, tweens.PunchScale(target, strength, kPulseSeconds, kPulseVibrato, 0.1f))
      .Insert(6.0f, tweens.PunchScale(target, strength, kPulseSeconds, kPulseVibrato, 0.3f))
      .SetLink(gameObject())
      .OnComplete([this] {
        if (nextState == STATE::WAIT) {
          Show(false);
        }
        state = nextState;
        anim = false;
      });
}

}  // namespace game
