#pragma once

#include <limits>

namespace engine {

class App;

// When a front end that draws only changed frames runs its next frame. The loop sleeps until the
// first thing that can change the picture: a tween step or a delayed call, the next frame of an
// animated tile, or at the latest idleCap, which bounds how late per-frame logic (a countdown
// label) may notice the time, or a frame a component asked for (App::RequestFrame). The next
// frame comes at the frame rate when something moves every frame (a tween without a rate of its
// own, tweenWait 0) and after a presented frame whose change nothing of this explains, for
// the motion that probably follows. Steps of rate-limited tweens (pop-ups at 20 Hz) thus cost one
// frame each, not a second unchanged one after them. Input wakes the loop earlier; that is the
// front end's part.
struct FramePacing {
  bool presented = false;  // the frame just run was drawn and presented
  // App::requestedWait of the frame just run (infinity: none asked).
  double requestedWait = std::numeric_limits<double>::infinity();
  // The presented frame was a step of a rate-limited tween or a tile frame: when that is all
  // that moved, the next change is not due before their next step.
  bool steppedOnly = false;
  double frameInterval = 1.0 / 60;   // seconds between frames at the target rate
  double tweenWait = 0.0;            // TweenManager::SecondsToNextChange
  float tileFramesPerSecond = 0.0f;  // fastest animated tile on screen (0: none)
  double gameTime = 0.0;             // the app's game time now
  float timeScale = 1.0f;
  double idleCap = kIdleCap;

  // The longest sleep of an unchanged screen: per-frame logic sees the time at least this often.
  static constexpr double kIdleCap = 0.25;
  // The frame rate of an app that sets none.
  static constexpr int kDefaultFrameRate = 60;

  // The pacing after a frame of `app` just run (presented or not; the fastest animated tile on
  // screen), at the app's target frame rate: what the desktop's window and the browser's page
  // both wake by.
  static FramePacing After(App& app, bool presented, float tileFramesPerSecond);

  // Real seconds from the start of the frame just run to the start of the next one.
  double SecondsToNextFrame() const;
};

}  // namespace engine
