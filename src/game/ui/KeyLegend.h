#pragma once

#include "engine/core/Component.h"

namespace engine {
class Container;
class GameObject;
class Input;
}  // namespace engine

namespace game {

// A few lines naming the keys and controller buttons that play the game, shown at the first key
// or controller press of a game (or at once when the player came into the game by keys) and gone
// again after kShownSeconds of real time. Once a game: the options keep the same lines under
// "Controls" (MessageBoxControls).
class KeyLegend : public engine::Component {
 public:
  static constexpr float kShownSeconds = 6.0f;

  // Set in the scene: the legend's panel, hidden until it shows.
  engine::GameObject* panel = nullptr;

  // Injected, required.
  const engine::Input* input = nullptr;

  void Inject(engine::Container& c) override;
  void Start() override;
  void Update() override;

  bool shown() const;

 private:
  bool done_ = false;  // shown once already in this game
  float left_ = 0.0f;  // seconds the panel still shows
};

}  // namespace game
