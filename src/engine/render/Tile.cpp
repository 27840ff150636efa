/*
 * Picks a tile's picture for a given time.
 */
#include "engine/render/Tile.h"

#include <cmath>

namespace engine {

const Sprite* Tile::SpriteAt(double seconds) const {
  if (!animated()) {
    // Frames without a positive rate show the first frame, not `sprite`.
    return frames.empty() ? sprite.get() : frames.front().get();
  }
  const double frame = std::floor((seconds > 0.0 ? seconds : 0.0) * framesPerSecond);
  // With 4 frames at 10 per second, 0.75 s gives frame 7, index 3.
  const auto index = static_cast<size_t>(std::fmod(frame, static_cast<double>(frames.size())));
  return frames[index].get();
}

}  // namespace engine
