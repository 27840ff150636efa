#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/EventManager.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class BoostManager;
class ProgramAnimation;

// The total income multiplier ("x2"), shown only above 1, and while a temporary multiplier runs
// a spinning, pulsing badge with its countdown ("03:05", minutes and seconds).
class MultiplierIndicator : public engine::Component {
 public:
  static constexpr float kSpinTime = 7.0f;
  static constexpr float kPulseTime = 2.0f;
  // The badge turns and pulses for as long as a boost lasts (hours, maybe): at its own pace
  // rather than the frame rate, so that an idle screen stays cheap.
  static constexpr float kEndlessRate = 10.0f;
  static constexpr float kPulse = 0.1f;
  static constexpr int kPulseVibrato = 0;
  static constexpr float kPulseElasticity = 10.0f;

  // Set in the scene.
  engine::Text* multiplierLabel = nullptr;
  engine::Image* background = nullptr;                     // behind the label
  engine::GameObject* temporaryMultiplierTimer = nullptr;  // the badge
  engine::Text* temporaryMultiplierTimerLabel = nullptr;   // its countdown, on its own object
  ProgramAnimation* appearAnimation = nullptr;
  ProgramAnimation* disappearAnimation = nullptr;
  // The time left as last shown.
  std::chrono::milliseconds timeSpan{};

  // Injected.
  EventManager* eventManager = nullptr;
  BoostManager* boostManager = nullptr;

  void Inject(engine::Container& c) override;
  // Listens for MULTIPLIER_CHANGED, TEMPORARY_MULTIPLIER_ACTIVATED and
  // TEMPORARY_MULTIPLIER_DEACTIVTED and shows the multiplier once.
  void Start() override;
  // While a temporary multiplier runs: the countdown.
  void Update() override;
  void OnDestroy() override;

  // "x" and the total; the label and its background show only when the total is above 1.
  void UpdateIndicator();
  // Shows the badge and its countdown at their own size (whatever the last disappear left, and
  // cutting a disappear short), plays the appear animation on both, and starts the spin and the
  // pulse of the badge.
  void ShowTimer();
  // Plays the disappear animation on both, at whose end they are switched off, and stops the spin
  // and the pulse.
  void HideTimer();

  // "{minutes:D2}:{seconds:D2}" of a time in seconds; the hours are not shown.
  static std::string FormatCountdown(std::chrono::milliseconds time);
  static std::chrono::milliseconds ToTimeSpan(float seconds);

 private:
  void StopBadgeTweens();
  void SwitchTimerOff();

  // The timer's and the badge's scales when it started, which every show returns them to.
  engine::Vector3 labelScale_ = engine::Vector3::One();
  engine::Vector3 badgeScale_ = engine::Vector3::One();
  engine::TweenHandle spin_{};
  engine::TweenHandle pulse_{};
  ScopedListener multiplierChanged_{};
  ScopedListener activated_{};
  ScopedListener deactivated_{};
  // The disappear animation's callback outlives nothing: it checks this first.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
