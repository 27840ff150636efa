/*
 * Turns the state an App is left in by a frame into the delay before the next. After copies it
 * into a snapshot, and SecondsToNextFrame works from that alone. Take the snapshot before another
 * frame begins, which clears the requested wait.
 */
#include "engine/core/FramePacing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"

namespace engine {

FramePacing FramePacing::After(App& app, bool presented, float tileFramesPerSecond) {
  const int rate = app.time().targetFrameRate > 0 ? app.time().targetFrameRate : kDefaultFrameRate;
  FramePacing pacing;
  pacing.presented = presented;
  pacing.requestedWait = app.requestedWait();
  // A step of a rate-limited tween or a new tile frame explains the change just drawn.
  const double now = app.time().time;
  // At 10 tile frames a second, going from 0.19 to 0.21 s crosses from frame 1 to 2.
  const bool tileStepped = tileFramesPerSecond > 0.0f &&
                           std::floor(now * tileFramesPerSecond) !=
                               std::floor((now - app.time().deltaTime) * tileFramesPerSecond);
  pacing.steppedOnly = app.tweens().steppedAtRate() || tileStepped;
  pacing.frameInterval = 1.0 / rate;
  pacing.tweenWait = app.tweens().SecondsToNextChange(app.time().timeScale);
  pacing.tileFramesPerSecond = tileFramesPerSecond;
  pacing.gameTime = app.time().time;
  pacing.timeScale = app.time().timeScale;
  return pacing;
}

double FramePacing::SecondsToNextFrame() const {
  if (presented && !steppedOnly) {
    return frameInterval;
  }
  double wait = std::min({idleCap, tweenWait, requestedWait});
  if (tileFramesPerSecond > 0.0f && timeScale > 0.0f) {
    const double fps = tileFramesPerSecond;
    // The 1e-9 keeps a time rounded just below a boundary from counting that boundary as next. At
    // 10 fps, time 0.25 gives 0.3; at half time scale that is 0.1 real seconds away.
    const double next = (std::floor(gameTime * fps + 1e-9) + 1.0) / fps;
    wait = std::min(wait, (next - gameTime) / timeScale);
  }
  // Never faster than the frame rate, whatever is due.
  return std::max(frameInterval, wait);
}

}  // namespace engine
