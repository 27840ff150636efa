/*
 * Picks the shortest wait among the things due next, never below one frame interval.
 */
#include "engine/core/FramePacing.h"

#include <algorithm>
#include <cmath>

namespace engine {

double FramePacing::SecondsToNextFrame() const {
  if (presented && !steppedOnly) {
    return frameInterval;
  }
  double wait = std::min({idleCap, tweenWait, requestedWait});
  if (tileFramesPerSecond > 0.0f && timeScale > 0.0f) {
    const double fps = tileFramesPerSecond;
    // At 10 fps and game time 0.25 this gives 0.3; 1e-9 absorbs rounding just below a frame
    // boundary.
    const double next = (std::floor(gameTime * fps + 1e-9) + 1.0) / fps;
    wait = std::min(wait, (next - gameTime) / timeScale);
  }
  // Never faster than the frame rate, whatever is due.
  return std::max(frameInterval, wait);
}

}  // namespace engine
