#pragma once

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Screen;
}  // namespace engine

namespace game {

// The frame of a HUD piece that takes one shape in portrait and another in landscape: it listens
// for SCREEN_RESIZED from when it wakes and applies the shape of the screen's orientation on each.
// A piece that needs one of its object's components takes it in its own Awake before calling this
// one, so that no resize event finds it without.
class OrientationChangeListener : public engine::Component {
 public:
  EventManager* eventManager = nullptr;  // injected, required

  void Inject(engine::Container& c) override;
  void Awake() override;

  // Takes the shape of the orientation the screen has now.
  virtual void Apply() = 0;

 protected:
  // Wider than tall, as the safe-area layout counts it.
  bool IsLandscape() const;

 private:
  const engine::Screen* screen_ = nullptr;  // injected, required: every front end binds one
  ScopedListener resized_{};
};

}  // namespace game
