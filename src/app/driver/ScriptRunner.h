#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/AppError.h"
#include "app/driver/Script.h"
#include "engine/core/Math.h"

namespace engine {
class FakeClock;
class GameObject;
class Scene;
}  // namespace engine
namespace platform {
class Screenshotter;
}

namespace app {

class GameSession;

// Where the driver's frames happen. The headless loop only steps the app; the desktop loop also
// shows the frame and keeps the window alive.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  // Runs one frame of the driver's fixed step (1/60 s). False when the player closed the window,
  // which ends the script.
  virtual bool RunFrame() = 0;
  // A key or controller step's press (down) or release, handed to the game exactly as this front
  // end hands on the keys and controller buttons a player presses: as its platform's own event,
  // through its own router. False with the reason when the front end takes none; the default
  // takes none.
  virtual bool DeliverKey(const ScriptStep::Key& key, bool down, std::string& reason);
  virtual bool DeliverPad(const ScriptStep::Pad& pad, bool down, std::string& reason);
};

// Follows a parsed script against a running session. Pointer steps go through the real input
// path: a tap presses on one frame and releases on the next; a drag presses, moves over ten
// frames and releases on the frame after; back runs one frame. Key and pad steps go through the
// front end's own key and controller path (FrameHost::DeliverKey, DeliverPad): the press on one
// frame, the release on the next. The local clock moves with the frames (1/60 s each) and with
// advanceClock. A pause suspends the game as the platforms do (SuspendGame: the focus goes with
// it) and its end resumes it; while paused no frame runs (frames and wait only move the clock)
// and pointer, key and pad steps and back are refused. Dump lines go to `out`.
class ScriptRunner {
 public:
  static constexpr float kStep = 1.0f / 60.0f;
  static constexpr int kDragFrames = 10;

  ScriptRunner(GameSession& session, engine::FakeClock& clock, FrameHost& host, std::FILE* out);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs every step in order. False with the reason ("step 4: ...") at the first step that cannot
  // be done: a missing, hidden, covered or ambiguous object, a cell without anything on it, an
  // unwritable screenshot, a scene that failed to build, or a game that quit with steps left.
  bool Run(const std::vector<ScriptStep>& steps, AppError& error);

  // Whether the script ended the game with a quit step (or the game quit itself on its last step).
  bool quit() const { return quit_; }

  // A live run plays on stored progress its script was written without seeing, so a dialog may
  // cover what a step aims at or a cell may stand empty. With this set, a tap, tapCell or drag
  // that cannot be done is reported in one line ("script: step 4 skipped: ...") and the script
  // goes on; anything else that fails still ends it.
  void SkipRefusedPointerSteps(bool skip) { skipRefused_ = skip; }

 private:
  bool Do(const ScriptStep::Action& action, std::string& reason, bool& logged);
  bool Frames(int count, std::string& reason);
  // Between frames: waits until the web requests in flight have ended (bounded).
  void SettleWebRequests();
  bool Tap(const std::string& target, std::string& reason);
  bool TapCell(int x, int y, std::string& reason);
  bool Drag(const ScriptStep::Drag& drag, std::string& reason);
  bool Press(engine::Vector2 at, std::string& reason);
  bool Key(const ScriptStep::Key& key, std::string& reason);
  bool Pad(const ScriptStep::Pad& pad, std::string& reason);
  bool Screenshot(const std::string& file, std::string& reason, bool& logged);
  // The screen point of a field cell's centre; false when the game scene has no such cell.
  bool CellPoint(int x, int y, bool mustExist, engine::Vector2& out, std::string& reason);
  bool OnScreen(engine::Vector2 point) const;

  GameSession* session_ = nullptr;
  engine::FakeClock* clock_ = nullptr;
  FrameHost* host_ = nullptr;
  std::FILE* out_ = nullptr;
#ifndef __EMSCRIPTEN__
  std::unique_ptr<platform::Screenshotter> screenshotter_{};
#endif
  bool closed_ = false;  // the window went away
  bool quit_ = false;
  bool skipRefused_ = false;
  // The current step failed while running frames, which is never a refusal.
  bool framesFailed_ = false;
};

}  // namespace app
