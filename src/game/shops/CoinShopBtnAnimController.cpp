/*
 * Fires an animator trigger at random intervals by counting waitTime down in game time.
 */
#include "game/shops/CoinShopBtnAnimController.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"

namespace game {

void CoinShopBtnAnimController::Awake() {
  // An animator assigned beforehand is kept; otherwise the object's own is used.
  if (animator == nullptr) {
    animator = gameObject().GetComponent<engine::Animator>();
  }
}

void CoinShopBtnAnimController::Update() {
  waitTime -= app().time().deltaTime;
  if (waitTime > 0.0f) {
    return;
  }
  if (animator != nullptr) {
    animator->SetTrigger("Anim");
  }
  // Drawn anew even without an animator, and any overshoot is discarded.
  waitTime = static_cast<float>(random_.Range(kMinWait, kMaxWait));
}

}  // namespace game
