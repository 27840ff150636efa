#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/cli/AppError.h"
#include "app/desktop/SdlEventRouter.h"
#include "app/desktop/WindowPlacement.h"
#include "app/driver/ScriptRunner.h"

namespace platform {
class SdlRenderer;
}

namespace app {

class GameSession;

struct DesktopOptions {
  std::optional<int> width{};  // asked on the command line; else the remembered size
  std::optional<int> height{};
  std::string dataDir{};  // where window.json is kept
  std::string title = "mergegame";
};

// The desktop front end: a resizable, HiDPI-aware SDL window (portrait 540 x 960 on a first run,
// then where the player left it) with a vsync'd renderer. A frame is presented only when the
// picture changed; the loop then runs at the game's target frame rate, and otherwise sleeps in
// the event queue until input or the next thing that can change the picture is due.
//
// Use: Open (before the session, which needs the screen's size), then Attach the opened session,
// then Run, or use the window as the FrameHost of a script.
class DesktopWindow final : public FrameHost {
 public:
  DesktopWindow();
  ~DesktopWindow() override;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Starts SDL's video, creates the window and its renderer. False with the reason when there is
  // no display or no renderer.
  bool Open(const DesktopOptions& options, AppError& error);
  // The drawable's size in pixels and its density, for the session's screen.
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  float dpi() const { return dpi_; }

  // Draws the session's frames in the window from now on and routes the window's input to it.
  void Attach(GameSession& session);

  // Plays until the game quits (Exit, closing the window) or a scene fails to build.
  bool Run(AppError& error);

  // FrameHost: one frame of the fixed step, shown and paced; false once the window was closed
  // (the game has been told to quit).
  bool RunFrame() override;

  // Remembers the window's size and place in the data folder, once; the destructor does it when
  // nobody did.
  void SavePlacement();

 private:
  // Handles pending events; waits for one while minimised. False when the player closed the
  // window (the game has been told to quit).
  bool PumpEvents();
  void UpdateScreenSize();
  static void PresentSoftwareFramesDirectly();
  void Pace();
  // Sleeps until the next frame is due: at the frame rate after a presented frame, else until
  // the next tween, timer or tile frame (see engine::FramePacing), or until input arrives.
  void WaitForNextFrame();
  void PlaceOnScreen(WindowPlacement& placement) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<platform::SdlRenderer> drawer_{};
  GameSession* session_ = nullptr;
  SdlEventRouter router_{};
  std::string placementPath_{};
  bool videoStarted_ = false;
  bool controllersStarted_ = false;
  bool placementSaved_ = false;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  float dpi_ = 0.0f;
  bool presented_ = false;  // the last frame was drawn and presented
  std::chrono::steady_clock::time_point frameStart_{};
};

}  // namespace app
