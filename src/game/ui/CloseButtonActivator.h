#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

namespace game {

// A dialog's close button that appears only after a while: invisible when the dialog shows, it
// starts fading in WAIT seconds later and reaches full opacity one second after that. Only its
// colour changes; the button works all along, even while it cannot be seen.
//
// The owning dialog drives it: Init at the start of its show, UpdateTimer every frame, open or
// not. Lives on the button's object, beside the button's image.
class CloseButtonActivator : public engine::Component {
 public:
  static constexpr float kFadeTime = 1.0f;

  float WAIT = 3.0f;           // seconds before the fade-in starts
  float lastTime = 0.0f;       // seconds counted since the last Init
  bool isVisible = false;      // the fade-in has started
  engine::Color startColor{};  // the image's colour when the component woke

  // Remembers the image's colour.
  void Awake() override;

  // Restarts the wait and makes the button invisible again.
  void Init();
  // Counts the frame's game time; once the wait is over, starts the fade-in (once).
  void UpdateTimer();

 private:
  engine::Image* image_ = nullptr;
};

}  // namespace game
