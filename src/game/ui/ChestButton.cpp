#include "game/ui/ChestButton.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/field/FieldData.h"
#include "game/services/AudioManager.h"
#include "game/ui/ProgramAnimation.h"

namespace game {

namespace {

constexpr double kFillStepSeconds = 0.05;

}  // namespace

void ChestButton::Inject(engine::Container& c) {
  config = &c.Get<GameConfig>();
  gameManager = &c.Get<GameManager>();
  fieldData = &c.Get<FieldData>();
  audioManager = &c.Get<AudioManager>();
  eventManager = &c.Get<EventManager>();
}

void ChestButton::Start() {
  assert(chest && percentLabel && "ChestButton needs its chest and label set in the scene");
  canFill = true;
  ShowProgress();
  button = gameObject().GetComponent<engine::Button>();
  assert(button && "ChestButton needs a Button on its object");
  baseScale = {transform().localScale.x, transform().localScale.y};
  // A key or a controller confirming the button taps it, as a press of the pointer does (the
  // click that follows a press must not tap twice).
  button->onSubmit.AddListener([this, life = gameObject().lifetime()] {
    if (!life.expired()) {
      Tap();
    }
  });
  shopOpened_ = ScopedListener(*eventManager, GameEvent::CRYSTAL_SHOP_OPENED, this,
                               &ChestButton::OnCrystalShopOpened);
  shopClosed_ = ScopedListener(*eventManager, GameEvent::CRYSTAL_SHOP_CLOSED, this,
                               &ChestButton::OnCrystalShopClosed);
}

void ChestButton::Update() {
  if (chestReadyProgress < 1.0f) {
    if (!config->noChestFill && canFill) {
      // A long frame must not overfill: the label would read above 100% for a frame.
      chestReadyProgress =
          std::min(1.0f, chestReadyProgress + app().time().deltaTime / config->chestFillTime);
      // The chest rises its height in several seconds: 20 steps a second move it less than a
      // pixel each, as smooth as every frame.
      app().RequestFrame(kFillStepSeconds);
    }
    ShowProgress();
  } else if (fieldData->HasFreeCell()) {
    chestReadyProgress = 0.0f;
    gameManager->NewElement(std::nullopt, BoxType::CHEST);
  } else {
    percentLabel->SetText(app().localization().Get("full"));
  }
  const float h = chest->height();
  chestPos.y = h * chestReadyProgress;
  chest->SetAnchoredPosition({chestPos.x, h * chestReadyProgress});
}

void ChestButton::OnPointerDown(const engine::PointerEventData& /*e*/) {
  Tap();
}

void ChestButton::Tap() {
  if (!isActiveAndEnabled() || (button != nullptr && !button->interactable)) {
    return;
  }
  if (chestReadyProgress < 1.0f) {
    // A wobble still running from the last tap would swing around the scale it had mid-way and
    // leave the button at that size.
    app().tweens().KillTweensOf(&transform());
    transform().localScale = {baseScale.x, baseScale.y, 0.0f};
    if (wobbleAnimation != nullptr) {
      wobbleAnimation->Play(&transform());
    }
    audioManager->PlaySoundFX(clickSound);
  } else if (!fieldData->HasFreeCell()) {
    eventManager->TriggerEvent(GameEvent::NO_MORE_SPACE);
  }
  chestReadyProgress = std::clamp(chestReadyProgress + config->chestBoostOnClick, 0.0f, 1.0f);
}

std::string ChestButton::FormatPercent(float progress) {
  const float percent = progress * 100.0f;
  if (!std::isfinite(percent)) {
    return "0%";
  }
  return std::to_string(std::lround(percent)) + "%";
}

void ChestButton::ShowProgress() {
  percentLabel->SetText(FormatPercent(chestReadyProgress));
}

}  // namespace game
