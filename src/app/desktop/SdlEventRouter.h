#pragma once

#include <SDL.h>

#include <map>

#include "engine/core/Math.h"

namespace engine {
class App;
class Input;
}  // namespace engine

namespace app {

// Turns the desktop's SDL events into the game's input and application notifications:
// - the left mouse button, and touches (which SDL also reports as that button), are the one
//   pointer; window points are mapped to drawable pixels (HiDPI) with y flipped to count up;
// - Escape, the Android back key and a controller's B are Back;
// - arrows, a controller's D-pad, Enter/Space and a controller's A move along button links and
//   press the selected button;
// - focus gained or lost reach App::SetFocus; a window minimised, hidden or sent to the
//   background by the system suspends the game (focus loss, then pause: SuspendGame), and its
//   return (restored, shown, focused, back in the foreground) resumes it, whichever of those
//   the system reports first.
// Controllers are opened when they are plugged in and closed when they go.
class SdlEventRouter {
 public:
  // Resized: the window's size or display changed, so the screen's size and density may have.
  enum class Outcome { None, Quit, Resized };

  SdlEventRouter() = default;
  SdlEventRouter(const SdlEventRouter&) = delete;
  SdlEventRouter& operator=(const SdlEventRouter&) = delete;
  ~SdlEventRouter();

  // The window's size in points and its drawable's size in pixels.
  void SetWindowSize(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight);

  Outcome Handle(const SDL_Event& event, engine::Input& input, engine::App& app);

  // Window points (top-left origin) to screen pixels (bottom-left origin).
  engine::Vector2 ToScreen(int x, int y) const;

  // Minimised, hidden or in the background: the game does not run until the window is back.
  bool suspended() const { return suspended_; }

  // Lets go of the controllers it opened; before SDL's controller support is shut down.
  void CloseControllers();

 private:
  void HandleWindow(const SDL_WindowEvent& window, engine::App& app);
  void Suspend(engine::App& app, bool suspended);

  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float pixelsHeight_ = 0.0f;
  bool pointerDown_ = false;
  // Where the mouse was last seen: a wheel turn scrolls what lies under it.
  engine::Vector2 mouse_{};
  bool suspended_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_{};
};

}  // namespace app
