#pragma once

#include <SDL.h>

#include <map>

#include "engine/core/Math.h"
#include "engine/input/StickDirection.h"

namespace engine {
class App;
class Input;
}  // namespace engine

namespace app {

// Turns the desktop's SDL events into the game's input and application notifications:
// - the left mouse button, and touches (which SDL also reports as that button), are the one
//   pointer; window points are mapped to drawable pixels (HiDPI) with y flipped to count up;
// - Escape, the Android back key and a controller's B are Back (which also puts a carried
//   element back);
// - arrows, a controller's D-pad and its left stick move (over the field, between buttons);
//   Enter, Space and a controller's A confirm; Delete and a controller's X are the secondary
//   action (destroy a carried element); Tab, Shift+Tab and the shoulder buttons switch between
//   the field and the buttons around it (see engine::Input and its KeyNavigator);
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
  void HandleKey(const SDL_KeyboardEvent& key, engine::Input& input);
  void HandleButton(const SDL_ControllerButtonEvent& button, engine::Input& input);
  void HandleAxis(const SDL_ControllerAxisEvent& axis, engine::Input& input);
  void Suspend(engine::App& app, bool suspended);

  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float pixelsHeight_ = 0.0f;
  bool pointerDown_ = false;
  // Where the mouse was last seen: a wheel turn scrolls what lies under it.
  engine::Vector2 mouse_{};
  bool suspended_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_{};
  // Each controller's left stick, as SDL reports its axes one at a time.
  struct Stick {
    float x = 0.0f;
    float y = 0.0f;  // upwards
    engine::StickDirection direction{};
  };
  std::map<SDL_JoystickID, Stick> sticks_{};
};

}  // namespace app
