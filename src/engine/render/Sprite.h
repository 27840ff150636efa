#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A picture as the engine's logic sees it: a name, a size in pixels, how many pixels make one world
// unit and the point it hangs from. The pixels themselves live behind `texture`, which only the
// front end reads; headless runs leave it empty and every calculation still works.
struct Sprite {
  std::string name{};
  int width = 0;   // pixels
  int height = 0;  // pixels
  float pixelsPerUnit = 100.0f;
  Vector2 pivot{0.5f, 0.5f};  // 0..1 from the lower-left corner
  // The front end's cache slot for the texture it made for this sprite. Mutable because sprites
  // are shared read-only once made, and the backend may attach its texture late.
  mutable std::shared_ptr<void> texture{};

  // Size in world units before any transform scale.
  Vector2 worldSize() const {
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return {static_cast<float>(width) / ppu, static_cast<float>(height) / ppu};
  }

  static std::shared_ptr<const Sprite> Make(std::string name, int width, int height,
                                            float pixelsPerUnit = 100.0f,
                                            Vector2 pivot = {0.5f, 0.5f}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = width;
    sprite->height = height;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->pivot = pivot;
    return sprite;
  }
};

}  // namespace engine
