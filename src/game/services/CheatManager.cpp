/*
 * Collects tapped codes until they spell the configured one, then treats further codes as
 * commands. addCheatCode fills the buffer and raises CHEAT_ENABLE on a match; the matching tap
 * itself evolves nothing, and later taps go straight to Evolve. Start must run after Inject, since
 * it reads the config.
 */
#include "game/services/CheatManager.h"

#include "engine/di/Container.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/MyDebug.h"
#include "game/economy/CoinsManager.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"

namespace game {

void CheatManager::Inject(engine::Container& c) {
  elementDataManager = &c.Get<ElementDataManager>();
  eventManager = &c.Get<EventManager>();
  fieldData = &c.Get<FieldData>();
  coinsManager = &c.Get<CoinsManager>();
  config = &c.Get<GameConfig>();
}

void CheatManager::Start() {
  CHEAT_CODE = config->cheatCode;
}

void CheatManager::addCheatCode(const std::string& code) {
  if (cheatEnable) {
    Evolve(code);
    return;
  }
  cheatCode += code;
  // Just the newest kBufferLength characters stay, so wrong taps roll off. The match is against
  // the whole buffer, which means a longer configured code can never match.
  if (cheatCode.size() > kBufferLength) {
    cheatCode.erase(0, cheatCode.size() - kBufferLength);
  }
  MyDebug::Log(cheatCode);
  if (cheatCode == CHEAT_CODE) {
    cheatEnable = true;
    eventManager->TriggerEvent(GameEvent::CHEAT_ENABLE);
  }
}

void CheatManager::Evolve(const std::string& code) {
  // A family is complete once its last rank is reached: maxUnlocked is an index, so it reaches
  // the count less one (a stored record may even hold the count itself).
  const auto value = [this](ElementType type) {
    const int32_t max = elementDataManager->GetMaxUnlocked(type);
    return max >= elementDataManager->GetElementsCount(type) - 1 ? kCompleteFamily : max;
  };
  const int inanimate = value(ElementType::Inanimate);
  const int life = value(ElementType::Life);
  if (inanimate == kCompleteFamily && life == kCompleteFamily) {
    return;
  }
  if (code == "1") {
    // kCompleteFamily has to exceed the other family's rank for a finished family to lose this
    // comparison. Life 3 against Inanimate 5 picks Life; a tie picks Inanimate.
    const ElementType behind = life < inanimate ? ElementType::Life : ElementType::Inanimate;
    if (Element* highest = fieldData->GetMaximumElementOfType(behind)) {
      highest->EvolutionToMax();
    }
  } else if (code == "2" || code == "3") {
    if (Element* any = fieldData->GetRandomElement()) {
      any->Evolution();
    }
  }
}

void CheatManager::GiveCoins() {
  coinsManager->AddValue(kGiftCoins, "", "");
}

}  // namespace game
