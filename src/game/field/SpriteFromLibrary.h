#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Container;
class SpriteLibrary;
}  // namespace engine

namespace game {

// Gives the sprite renderer on its object the named picture of the scene's sprite library when
// it wakes. A scene is composed before the front end registers its art, so an effect made then
// takes its picture by name, as elements and tiles do, rather than a sprite fixed too early.
class SpriteFromLibrary : public engine::Component {
 public:
  std::string spriteName{};  // set in the scene

  // Injected; optional: without a library the renderer keeps what it has.
  engine::SpriteLibrary* sprites = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
};

}  // namespace game
