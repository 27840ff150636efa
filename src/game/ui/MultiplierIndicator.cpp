/*
 * Shows the total multiplier as a badge such as "x4", and a countdown with a spinning, pulsing
 * badge while a temporary multiplier runs. Start remembers the original scales and subscribes to
 * three events, which drive UpdateIndicator, ShowTimer and HideTimer; Update only rewrites the
 * countdown text. ShowTimer first undoes whatever an earlier show or hide left behind, then starts
 * the endless tweens that StopBadgeTweens ends on hiding or destruction.
 */
#include "game/ui/MultiplierIndicator.h"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/BoostManager.h"
#include "game/ui/ProgramAnimation.h"

namespace game {

void MultiplierIndicator::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  boostManager = &c.Get<BoostManager>();
}

void MultiplierIndicator::Start() {
  // The appear and disappear animations are not checked here because they may be missing; the
  // timer then switches on and off without them.
  assert(multiplierLabel && background && temporaryMultiplierTimer &&
         temporaryMultiplierTimerLabel && "MultiplierIndicator needs its scene references");
  // Taken before ShowTimer can run, so these are the scene's own scales and not ones an animation
  // has changed.
  labelScale_ = temporaryMultiplierTimerLabel->transform().localScale;
  badgeScale_ = temporaryMultiplierTimer->transform().localScale;
  multiplierChanged_ = ScopedListener(*eventManager, GameEvent::MULTIPLIER_CHANGED, this,
                                      &MultiplierIndicator::UpdateIndicator);
  activated_ = ScopedListener(*eventManager, GameEvent::TEMPORARY_MULTIPLIER_ACTIVATED, this,
                              &MultiplierIndicator::ShowTimer);
  deactivated_ = ScopedListener(*eventManager, GameEvent::TEMPORARY_MULTIPLIER_DEACTIVTED, this,
                                &MultiplierIndicator::HideTimer);
  // The event only reports changes, so the current multiplier has to be drawn once by hand.
  UpdateIndicator();
}

void MultiplierIndicator::Update() {
  if (boostManager->TemporaryMultiplier() <= 0) {
    return;
  }
  timeSpan = ToTimeSpan(boostManager->MultiplierTimer());
  temporaryMultiplierTimerLabel->SetText(FormatCountdown(timeSpan));
}

void MultiplierIndicator::OnDestroy() {
  StopBadgeTweens();
}

void MultiplierIndicator::UpdateIndicator() {
  const int32_t total = boostManager->TotalMultiplier();
  char text[16] = {};
  std::snprintf(text, sizeof text, "x%d", static_cast<int>(total));
  multiplierLabel->SetText(text);
  // A total of 1 changes nothing for the player, so "x1" is written but stays hidden; 2 is the
  // first value shown.
  const bool shown = total > 1;
  multiplierLabel->SetEnabled(shown);
  background->SetEnabled(shown);
}

void MultiplierIndicator::ShowTimer() {
  engine::GameObject& label = temporaryMultiplierTimerLabel->gameObject();
  engine::Transform& badge = temporaryMultiplierTimer->transform();
  engine::TweenManager& tweens = app().tweens();
  // A hide still playing would switch the new timer off at its end, and the last disappear left
  // both wherever it took them; a second activation while shown must not stack a second spin.
  tweens.KillTweensOf(&label.transform());
  tweens.KillTweensOf(&badge);
  StopBadgeTweens();
  label.transform().localScale = labelScale_;
  badge.localScale = badgeScale_;

  label.SetActive(true);
  // The badge was switched off with the label at the last hide; it has to come back with it.
  temporaryMultiplierTimer->SetActive(true);
  if (appearAnimation != nullptr) {
    appearAnimation->Play(&label.transform());
    appearAnimation->Play(&badge);
  }
  // A full turn ends where it began, so restarting the loop shows no jump, and linear easing keeps
  // the speed even across the seam. The loop has no end of its own, so the handle is kept for
  // StopBadgeTweens.
  spin_ = tweens.Rotate(badge, -360.0f, kSpinTime)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1, engine::LoopType::Restart)
              .SetRate(kEndlessRate);
  pulse_ =
      tweens
          .PunchScale(badge, {kPulse, kPulse, kPulse}, kPulseTime, kPulseVibrato, kPulseElasticity)
          .SetLoops(-1, engine::LoopType::Restart)
          .SetRate(kEndlessRate);
}

void MultiplierIndicator::HideTimer() {
  engine::GameObject& label = temporaryMultiplierTimerLabel->gameObject();
  if (disappearAnimation != nullptr) {
    // The animation may finish after this indicator is gone. The weak pointer then reports
    // expired, and it must be asked before this is used.
    disappearAnimation->OnComplete = [this, alive = std::weak_ptr<int>(alive_)] {
      if (!alive.expired()) {
        SwitchTimerOff();
      }
    };
    disappearAnimation->Play(&label.transform());
    disappearAnimation->Play(&temporaryMultiplierTimer->transform());
  } else {
    SwitchTimerOff();
  }
  StopBadgeTweens();
}

std::string MultiplierIndicator::FormatCountdown(std::chrono::milliseconds time) {
  // Negative times count as zero. 125900 ms gives 2 minutes and 5 seconds, "02:05"; whole hours
  // are left out, so 3660000 ms, 61 minutes, reads "01:00".
  const long long ms = time.count() < 0 ? 0 : time.count();
  const long long minutes = (ms / 60000) % 60;
  const long long seconds = (ms / 1000) % 60;
  char text[24] = {};
  std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
  return text;
}

std::chrono::milliseconds MultiplierIndicator::ToTimeSpan(float seconds) {
  // Beyond a few thousand years the minutes and seconds mean nothing; keep the conversion in
  // range.
  constexpr double kLongest = 1e11;
  // The negated comparison sends NaN to zero as well.
  if (!(seconds > 0.0f)) {
    return std::chrono::milliseconds{0};
  }
  if (static_cast<double>(seconds) > kLongest) {
    seconds = static_cast<float>(kLongest);
  }
  // Time spans are whole milliseconds: the nearest one, as a seconds value converts.
  return std::chrono::milliseconds{std::llround(static_cast<double>(seconds) * 1000.0)};
}

// Also runs before a first ShowTimer, when both handles are still empty. Emptying them afterwards
// leaves a later call no old tween to act on.
void MultiplierIndicator::StopBadgeTweens() {
  spin_.Kill();
  pulse_.Kill();
  spin_ = {};
  pulse_ = {};
}

// Label and badge go off together, either at once or when the disappear animation completes;
// ShowTimer has to switch both back on.
void MultiplierIndicator::SwitchTimerOff() {
  temporaryMultiplierTimerLabel->gameObject().SetActive(false);
  temporaryMultiplierTimer->SetActive(false);
}

}  // namespace game
