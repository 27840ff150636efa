#pragma once

#include <cstdint>

#include "engine/core/FrameEndQueue.h"

namespace engine {
class App;
}

namespace game {

// Keeps the stored play time ("last_play_time") with the progress it belongs to. Offline
// earnings pay for the time since that moment; if it were written only when the game loses
// focus or quits, a game killed after an hour of play would be paid that hour a second time at
// its next start, though its income was paid as it ran.
//
// Once the game scene has counted its time away, Frame is called every frame: at the frame's end
// (before the store commits) the moment is written whenever something else waits to be committed,
// so every commit that pays carries it, and at least once a second otherwise. The key is
// deferrable like the balances, so steady income still reaches the disk at most once a second:
// a kill loses at most the last second, and is never paid a second time for it. While the
// device's clock is outside the range a reading holds, no moment is stored (the key goes), so
// no time away is paid for it.
class PlayTimeRecorder final : public engine::FrameEndTask {
 public:
  static constexpr const char* kKey = "last_play_time";
  // The stored moment is never older than this while the game runs (real seconds).
  static constexpr double kMaxAgeSeconds = 1.0;

  // From now on, one write per frame at most, at the frame's end.
  void Frame(engine::App& app);
  // Writes the clock's moment now (focus loss, quit, an offer settled).
  void WriteNow(engine::App& app);
  // Stops until the next Frame (the scene goes).
  void Stop();

 private:
  void OnFrameEnd() override;
  void Write();

  engine::App* app_ = nullptr;
  double lastWrite_ = -kMaxAgeSeconds;  // the app's real time of the last write
  // Reused so a paying frame allocates nothing.
  char text_[24] = {};
};

}  // namespace game
