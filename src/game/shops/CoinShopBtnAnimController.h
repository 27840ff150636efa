#pragma once

#include "engine/core/Component.h"
#include "engine/services/Random.h"

namespace engine {
class Animator;
}

namespace game {

// Makes the coin shop's button wiggle now and then: the animator's "Anim" trigger fires when
// waitTime runs out, and the next wiggle comes 10 to 19 whole seconds later.
class CoinShopBtnAnimController : public engine::Component {
 public:
  static constexpr int kMinWait = 10;
  static constexpr int kMaxWait = 20;  // exclusive

  // Seconds until the next wiggle; 0 fires on the first frame. Set in the scene.
  float waitTime = 0.0f;
  // The button's animator; the object's own when left null.
  engine::Animator* animator = nullptr;

  void Awake() override;
  void Update() override;

 private:
  // Its own source: a decoration must not shift the game's random sequence (where chests land
  // for a given seed).
  engine::Random random_{0x5EEDu};
};

}  // namespace game
