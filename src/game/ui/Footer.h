#pragma once

#include "engine/core/Component.h"

namespace engine {
class Screen;
}

namespace game {

class ProgramAnimation;

// Shows and hides the HUD footer while a shop dialog covers the screen. The appear animation is a
// vertical slide whose target is set to the bottom of the safe area before each show.
class Footer : public engine::Component {
 public:
  ProgramAnimation* appearAnimation = nullptr;     // set in the scene
  ProgramAnimation* disappearAnimation = nullptr;  // set in the scene

  void Inject(engine::Container& c) override;

  // Slides the footer back onto the bottom of the safe area and switches it on.
  void Show();
  // Switches the footer off, then plays the disappear animation on it.
  void Hide();

 private:
  const engine::Screen* screen_ = nullptr;  // injected, required: every front end binds one
};

}  // namespace game
