#pragma once

namespace engine {

// Frame time of the running app. Game time is scaled by timeScale, real time is not.
// The app advances it once at the start of every frame.
struct Time {
  float deltaTime = 0.0f;          // scaled seconds of this frame
  float unscaledDeltaTime = 0.0f;  // real seconds of this frame
  float timeScale = 1.0f;          // game time runs this many times faster than real time
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;       // real seconds since start
  int frameCount = 0;              // frames begun so far
  int targetFrameRate = -1;  // frames per second the front end paces to; -1 = platform default

  void Advance(float realSeconds) {
    unscaledDeltaTime = realSeconds;
    deltaTime = realSeconds * timeScale;
    unscaledTime += realSeconds;
    time += deltaTime;
    ++frameCount;
  }
};

}  // namespace engine
