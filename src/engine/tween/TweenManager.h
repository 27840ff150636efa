#pragma once

namespace engine {

// Runs every tween, delayed call and repeating call. Game-time tweens advance by the scaled
// frame time, real-time ones by the unscaled frame time.
class TweenManager {
 public:
  // Called once per frame by the app.
  void Update(float gameDelta, float realDelta);
  // Stops everything without completion callbacks (scene change).
  void KillAll();
};

}  // namespace engine
