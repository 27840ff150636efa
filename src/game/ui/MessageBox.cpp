/*
 * Runs the opening and closing that dialogs share. Show and Close change the canvas, cursor level,
 * element lock and dialog stack together, and closing finishes in OnDisappearAnimationEnd, called
 * straight from Close or when the disappear animation completes. Because of that gap open_ drops
 * at once, while the canvas stays enabled until the end. Inject must run before Show, Close and
 * OnDestroy, which use what it sets.
 */
#include "game/ui/MessageBox.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/field/Cursor.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/ui/DialogStack.h"
#include "game/ui/ProgramAnimation.h"
#include "game/ui/SkeletonGraphic.h"

namespace game {

void MessageBox::Inject(engine::Container& c) {
  gameManager = &c.Get<GameManager>();
  audioManager = &c.Get<AudioManager>();
  vibrationManager = &c.Get<VibrationManager>();
  cursor = &c.Get<Cursor>();
  dialogStack = &c.Get<DialogStack>();
}

void MessageBox::Awake() {
  canvas = gameObject().GetComponent<engine::Canvas>();
  if (canvas != nullptr) {
    baseSortOrder_ = canvas->sortOrder;
    canvas->SetEnabled(false);
  }
}

void MessageBox::OnDestroy() {
  // A dialog destroyed while shown has to leave the stack, because Show of another dialog reads
  // the canvas of each entry.
  dialogStack->Closed(this);
}

bool MessageBox::isVisible() const {
  return canvas != nullptr && canvas->enabled();
}

void MessageBox::Show() {
  if (spineAnimation != nullptr) {
    spineAnimation->SetAnimation(0, spineAnimationName, spineLoop);
  }
  // The order is worked out only on the way from hidden to visible. With a base of 10 and other
  // dialogs at 10 and 11 it goes from 10 to 11 to 12; with no others it stays 10.
  if (canvas != nullptr && !canvas->enabled()) {
    int order = baseSortOrder_;
    for (const MessageBox* other : dialogStack->open()) {
      if (other != this && other->canvas != nullptr) {
        order = std::max(order, other->canvas->sortOrder + 1);
      }
    }
    canvas->sortOrder = order;
  }
  if (canvas != nullptr) {
    canvas->SetEnabled(true);
  }
  open_ = true;
  dialogStack->Opened(this);
  cursor->ModalityLevelUp();
  cursor->MoveToObject(defaultButton, /*instant=*/true);
  if (window != nullptr) {
    // A disappearance still running would hide the dialog just shown again when it ends.
    app().tweens().KillTweensOf(window);
  }
  if (appearAnimation != nullptr && window != nullptr) {
    appearAnimation->Play(window);
  }
  gameManager->lockElementClicks = true;
  vibrationManager->Haptic(engine::HapticKind::LightImpact);
  audioManager->PlaySoundFX(appearSound);
}

void MessageBox::Close() {
  open_ = false;
  vibrationManager->Haptic(engine::HapticKind::LightImpact);
  audioManager->PlaySoundFX(disappearSound);
  cursor->ModalityLevelDown();
  // With nothing to animate no completion would arrive, so the last step runs here; otherwise the
  // canvas would stay on and element taps stay locked.
  if (disappearAnimation == nullptr || window == nullptr) {
    OnDisappearAnimationEnd();
    return;
  }
  // The asset may outlive this dialog and call its last callback again from another run.
  disappearAnimation->OnComplete = [this, life = gameObject().lifetime()] {
    if (!life.expired()) {
      OnDisappearAnimationEnd();
    }
  };
  disappearAnimation->Play(window);
}

void MessageBox::OnDisappearAnimationEnd() {
  gameManager->lockElementClicks = false;
  if (canvas != nullptr) {
    canvas->SetEnabled(false);
    canvas->sortOrder = baseSortOrder_;
  }
  // Until this point the dialog stays on the stack, so one opened during the disappearance still
  // draws above it.
  dialogStack->Closed(this);
  if (spineAnimation != nullptr) {
    spineAnimation->ClearTrack(0);
  }
}

}  // namespace game
