#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/services/SoundFX.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class AudioManager;

// The answer to a tap on a good the player cannot pay for: the row shakes, its price shows red
// for a moment and the tap's click sounds, so the player sees that the tap arrived and why
// nothing came of it. The shop's rules are untouched: the purchase is refused as before.
class RefusedTap {
 public:
  static constexpr float kShakeTime = 0.35f;
  static constexpr float kShakeDistance = 16.0f;  // canvas units, sideways
  static constexpr int kShakeVibrato = 8;
  static constexpr float kRedTime = 0.7f;  // seconds the price stays red
  static constexpr const char* kClip = "click";

  engine::Color red = engine::Color::Hex(0xFF4A3D);

  RefusedTap();

  // Shakes row and reddens price (either may be absent from a row); audio may be null (a scene
  // without sound).
  void Play(engine::GameObject& row, engine::Text* price, AudioManager* audio);

  // A shake or a red price is showing.
  bool playing() const { return playing_; }

 private:
  SoundFX sound_{};
  engine::TweenHandle restore_{};
  engine::Text* price_ = nullptr;
  engine::Color priceColor_{};
  bool playing_ = false;
};

}  // namespace game
