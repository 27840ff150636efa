/*
 * Links a button to the cheat manager: Start binds the click and the CHEAT_ENABLE listener, for
 * which Inject must already have set both pointers, and OnDestroy drops the listener and the
 * running tweens.
 */
#include "game/services/CheatAction.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "game/services/CheatManager.h"

namespace game {

void CheatAction::Inject(engine::Container& c) {
  cheatManager = &c.Get<CheatManager>();
  eventManager = &c.Get<EventManager>();
}

void CheatAction::Start() {
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    button->onClick.AddListener([this] { Tap(); });
  }
  cheatEnabled_ =
      ScopedListener(*eventManager, GameEvent::CHEAT_ENABLE, this, &CheatAction::OnCheatEnable);
}

void CheatAction::OnDestroy() {
  cheatEnabled_.Reset();
  app().tweens().KillTweensOf(&transform());
}

void CheatAction::Tap() {
  cheatManager->addCheatCode(code);
}

void CheatAction::OnCheatEnable() {
  engine::Transform& t = transform();
  const float before = t.localScale.x;
  engine::TweenManager& tweens = app().tweens();
  // The second argument is a target scale, not a factor: a button at 1 grows to 1.5 and returns to
  // before, 0.2 for each half.
  tweens.Scale(t, kPulseScale, kPulseTime)
      .SetEase(engine::Ease::OutSine)
      .OnComplete([&tweens, &t, before] {
        tweens.Scale(t, before, kPulseTime).SetEase(engine::Ease::OutSine);
      });
}

}  // namespace game
