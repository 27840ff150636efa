#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace app {

// The look of a menu button: the pressed picture while the pointer holds it and a brighter tint
// while the keyboard or a controller has it selected. One button of a menu takes the selection
// when the scene starts, so arrows and Enter work at once.
class MenuButton : public engine::Component {
 public:
  // Set in the scene.
  engine::Button* button = nullptr;
  engine::Image* image = nullptr;
  std::shared_ptr<const engine::Sprite> normal{};
  std::shared_ptr<const engine::Sprite> pressed{};
  engine::Color selectedTint = engine::Color::Hex(0xFFF4B8);
  bool selectOnStart = false;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace app
