#pragma once

namespace engine {

// When a front end that draws only changed frames runs its next frame. A frame that was
// presented is likely followed by more motion, so the next one comes at the frame rate; after an
// unchanged frame the loop may sleep until the first thing that can change the picture: a tween
// step or a delayed call, the next frame of an animated tile, or at the latest idleCap, which
// bounds how late per-frame logic (a countdown label, a filling button) may notice the time.
// Input wakes the loop earlier; that is the front end's part.
struct FramePacing {
  bool presented = false;            // the frame just run was drawn and presented
  double frameInterval = 1.0 / 60;   // seconds between frames at the target rate
  double tweenWait = 0.0;            // TweenManager::SecondsToNextChange
  float tileFramesPerSecond = 0.0f;  // fastest animated tile on screen (0: none)
  double gameTime = 0.0;             // the app's game time now
  float timeScale = 1.0f;
  double idleCap = 0.25;

  // Real seconds from the start of the frame just run to the start of the next one.
  double SecondsToNextFrame() const;
};

}  // namespace engine
