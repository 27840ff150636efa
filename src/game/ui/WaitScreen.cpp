/*
 * Shows and hides a busy overlay in answer to two events. Awake subscribes, so Inject must have
 * stored the event manager by then. Requests are not counted: one disable ends any number of
 * enables. The listener class at the end forwards a clip's end to Close on the screen it found.
 */
#include "game/ui/WaitScreen.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"

namespace game {

void WaitScreen::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
}

void WaitScreen::Awake() {
  canvas = gameObject().GetComponent<engine::Canvas>();
  enable_ =
      ScopedListener(*eventManager, GameEvent::WAIT_SCREEN_ENABLE, this, &WaitScreen::EnableWait);
  disable_ =
      ScopedListener(*eventManager, GameEvent::WAIT_SCREEN_DISABLE, this, &WaitScreen::DisableWait);
}

void WaitScreen::EnableWait() {
  if (canvas != nullptr) {
    canvas->SetEnabled(true);
  }
  if (waitContainer == nullptr) {
    return;
  }
  waitContainer->SetActive(true);
  if (auto* animator = waitContainer->GetComponent<engine::Animator>()) {
    animator->SetTrigger("appear");
  }
}

void WaitScreen::DisableWait() {
  if (waitContainer != nullptr) {
    if (auto* animator = waitContainer->GetComponent<engine::Animator>()) {
      animator->SetTrigger("disappear");
    }
  }
  Close();
}

void WaitScreen::CloseWait() {
  // Goes through the event instead of calling DisableWait, so other listeners hear of it too.
  eventManager->TriggerEvent(GameEvent::WAIT_SCREEN_DISABLE);
}

void WaitScreen::Close() {
  if (waitContainer != nullptr) {
    waitContainer->SetActive(false);
  }
  if (canvas != nullptr) {
    canvas->SetEnabled(false);
  }
}

// Looks one level up only; placed deeper, parent keeps its default null and DidDisappear does
// nothing.
void WaitAnimationListener::Awake() {
  if (engine::GameObject* up = gameObject().parent()) {
    parent = up->GetComponent<WaitScreen>();
  }
}

void WaitAnimationListener::DidDisappear() {
  if (parent != nullptr) {
    parent->Close();
  }
}

}  // namespace game
