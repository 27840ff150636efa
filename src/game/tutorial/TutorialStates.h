#pragma once

#include <vector>

#include "engine/fsm/StateMachine.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/EventManager.h"

namespace engine {
class Transform;
}

namespace game {

class TutorialManager;

// The tutorial's states. Each reaches its manager through tutorialManager(); the steps listen on
// the bus only between their entry and exit.

// A state of the tutorial's machine.
class TutorialState : public engine::State {
 public:
  explicit TutorialState(TutorialManager& manager) : manager_(&manager) {}
  TutorialManager& tutorialManager() const { return *manager_; }

 private:
  TutorialManager* manager_ = nullptr;
};

// No lesson runs: the chest button is the player's again and the tutorial canvas is off.
class TutorialIdleState : public TutorialState {
 public:
  using TutorialState::TutorialState;
  void Enter() override;
  void Exit() override {}
};

// What the steps share: the hand's running sequence and the listeners of the step.
class TutorialStep : public TutorialState {
 public:
  using TutorialState::TutorialState;

  engine::SequenceHandle pointerSequence{};
  engine::Transform* circleTransform = nullptr;

 protected:
  // The looping pulse of steps 1, 2, 4 and 5: the circle jumps to a faint white dot and grows
  // transparent while the hand presses in and springs back, 0.5 seconds a round, ease out-sine.
  void StartPointerPulse();
  void KillSequence();
  // Listens until the step stops listening (StopListening, on exit).
  template <class T>
  void Listen(GameEvent gameEvent, void (T::*method)()) {
    listeners_.emplace_back(Bus(), gameEvent, static_cast<T*>(this), method);
  }
  void StopListening() { listeners_.clear(); }

 private:
  EventManager& Bus() const;

  std::vector<ScopedListener> listeners_{};
};

// Fill the chest: the chest button fills only by taps, the hand on it.
class TutorialStep01 : public TutorialStep {
 public:
  using TutorialStep::TutorialStep;
  void Enter() override;
  void Exit() override;

 private:
  void OnResized();
  void OnElementCreated();
};

// Open the chest: the hand on the chest that landed, the chest button not interactable.
class TutorialStep02 : public TutorialStep {
 public:
  using TutorialStep::TutorialStep;
  void Enter() override;
  void Exit() override;

 private:
  // Looks for two unboxed elements of one family: found, step 3 merges them; else step 1 again.
  void CheckPair();
  void PutPointer();
  void OnElementDestroyed();
};

// Merge the pair: the hand slides from element1 to element2 and starts again.
class TutorialStep03 : public TutorialStep {
 public:
  // Seconds of the slide from one element of the pair to the other.
  static constexpr float kSlideTime = 1.5f;

  using TutorialStep::TutorialStep;
  void Enter() override;
  void Exit() override;

 private:
  void StartMergeSequence();
  void OnElementDestroyed();
  void OnMerge();
};

// Open the crystal shop: the hand on the shop button.
class TutorialStep04 : public TutorialStep {
 public:
  using TutorialStep::TutorialStep;
  void Enter() override;
  void Exit() override;

 private:
  void OnShopOpened();
};

// Buy an element: the hand follows the first affordable row of the shop.
class TutorialStep05 : public TutorialStep {
 public:
  using TutorialStep::TutorialStep;
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  void OnElementPurchased();
};

}  // namespace game
