/*
 * Builds and ends the looping pulse that the steps share, with pointerSequence as the handle
 * through which the running loop is stopped, so a new pulse first kills the old one and a step
 * kills its own on exit.
 */
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStates.h"

namespace game {

namespace {

constexpr float kCircleAlpha = 0.7f;
constexpr float kPressedScale = 0.85f;
constexpr float kPressTime = 0.05f;
constexpr float kReleaseTime = 0.4f;
constexpr float kCircleTime = 0.45f;

}  // namespace

EventManager& TutorialStep::Bus() const {
  return *tutorialManager().eventManager;
}

void TutorialStep::StartPointerPulse() {
  KillSequence();
  TutorialManager& m = tutorialManager();
  if (m.pointer == nullptr || m.circle == nullptr) {
    return;
  }
  engine::TweenManager& tweens = m.app().tweens();
  engine::Image* circle = m.circle;
  circleTransform = &circle->transform();
  auto colour = [circle] { return circle->color; };
  auto setColour = [circle](engine::Color c) { circle->color = c; };
  // The colour lambdas hold a raw pointer to the circle, so their tweens are linked to its object.
  const engine::GameObject& circleObject = circle->gameObject();

  engine::SequenceHandle s = tweens.Sequence();
  s.Append(tweens.ColorTo(colour, setColour, {1.0f, 1.0f, 1.0f, kCircleAlpha}, 0.0f)
               .SetLink(circleObject)
               .SetTarget(circleTransform));
  s.Join(tweens.Scale(*circleTransform, 0.0f, 0.0f));
  // Append starts after what came before, Join runs beside the last appended tween. The press
  // takes 0 to 0.05 seconds, then release and circle start together; the circle's 0.45 outlasts
  // the release's 0.4, so the round ends at 0.5.
  s.Append(tweens.Scale(*m.pointer, kPressedScale, kPressTime));
  s.Append(tweens.Scale(*m.pointer, 1.0f, kReleaseTime));
  s.Join(tweens.ColorTo(colour, setColour, {1.0f, 1.0f, 1.0f, 0.0f}, kCircleTime)
             .SetLink(circleObject)
             .SetTarget(circleTransform));
  s.Join(tweens.Scale(*circleTransform, 1.0f, kCircleTime));
  s.SetEase(engine::Ease::OutSine).SetLoops(-1, engine::LoopType::Restart);
  pointerSequence = s;
}

void TutorialStep::KillSequence() {
  pointerSequence.Kill();
  pointerSequence = {};
}

}  // namespace game
