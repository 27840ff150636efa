#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

// What one cell of a tile layer shows: a sprite tinted by a colour, or an animation that loops
// through frames at a fixed rate. Tiles are shared read-only by every cell that shows them.
struct Tile {
  std::shared_ptr<const Sprite> sprite{};
  Color color = Color::White();
  // When not empty, the tile animates through these instead of showing `sprite`.
  std::vector<std::shared_ptr<const Sprite>> frames{};
  float framesPerSecond = 0.0f;

  bool animated() const { return !frames.empty() && framesPerSecond > 0.0f; }
  // The picture to show `seconds` after the animation began (game time); the still sprite for a
  // tile that does not animate.
  const Sprite* SpriteAt(double seconds) const;
};

}  // namespace engine
