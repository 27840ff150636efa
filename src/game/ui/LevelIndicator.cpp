/*
 * Shows the player's level as a number and the progress towards the next one as a bar. Both events
 * lead to the same refresh, which reads the values afresh from ExperienceManager, so an event only
 * says when to look. Inject has to run before Start, which subscribes through the event manager it
 * sets.
 */
#include "game/ui/LevelIndicator.h"

#include <cassert>
#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ExperienceManager.h"
#include "game/ui/SkinController.h"

namespace game {

void LevelIndicator::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  experienceManager = &c.Get<ExperienceManager>();
  skinController = &c.Get<SkinController>();
}

void LevelIndicator::Start() {
  assert(levelLabel && progressBar && "LevelIndicator needs its label and bar set in the scene");
  experienceAdded_ = ScopedListener(*eventManager, GameEvent::EXPERIENCE_ADDED, this,
                                    &LevelIndicator::UpdateIndicator);
  loaded_ = ScopedListener(*eventManager, GameEvent::LOADNIG_COMPLETED, this,
                           &LevelIndicator::UpdateIndicator);
  UpdateIndicator();
}

void LevelIndicator::UpdateIndicator() {
  levelLabel->SetText(std::to_string(experienceManager->Level()));
  float target = experienceManager->LevelProgress();
  if (skinController->skin == SKINS::LUMENTA) {
    // In this skin a progress of 0.5 gives a target of 0.5 * 0.66 = 0.33, and a full 1.0 stops at
    // 0.66. Other skins use the progress unscaled.
    target *= kDefaultEditionBarShare;
  }
  engine::TweenManager& tweens = app().tweens();
  // A fill still gliding towards an older target would overwrite this one.
  tweens.KillTweensOf(progressBar);
  // Only a rise glides; an equal or lower target is set at once.
  if (progressBar->fillAmount() < target) {
    engine::Image* bar = progressBar;
    tweens
        .Fill([bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); },
              target, kFillTime)
        .SetLink(bar->gameObject())
        .SetTarget(bar);
  } else {
    progressBar->SetFillAmount(target);
  }
}

}  // namespace game
