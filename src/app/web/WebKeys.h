#pragma once

#include <array>
#include <map>
#include <string_view>

#include "app/driver/Script.h"
#include "engine/input/StickDirection.h"

namespace engine {
class Input;
}

namespace app {

// The page's keys and game controllers as the game's input, as SdlEventRouter has them on the
// desktop. Plain C++, so the desktop builds and tests it; WebInput feeds it the browser's events
// and the driver's key and pad steps (through the same functions) in the page.

// A key of the page by its KeyboardEvent.key: Escape, Backspace and GoBack are Back (which also
// puts a carried element back); the arrows move; Enter and Space confirm; Delete is the
// secondary action; Tab, with Shift backwards, goes between the field and the buttons. A held
// arrow repeats; the others act once. True when the key is the game's, which the page then keeps
// from the browser (Tab would move the page's focus, Space scroll it).
bool HandleWebKey(std::string_view key, bool shift, bool repeat, engine::Input& input);

// The KeyboardEvent.key of a driver's key step ("Return" is "Enter", "Left" "ArrowLeft").
std::string_view WebKeyOf(const ScriptStep::Key& key);

// One controller in the Gamepad API's standard layout, as polled in a frame.
struct WebPadState {
  static constexpr int kButtons = 17;
  // Indices of the standard layout the game uses.
  static constexpr int kA = 0;
  static constexpr int kB = 1;
  static constexpr int kX = 2;
  static constexpr int kLeftShoulder = 4;
  static constexpr int kRightShoulder = 5;
  static constexpr int kUp = 12;
  static constexpr int kDown = 13;
  static constexpr int kLeft = 14;
  static constexpr int kRight = 15;

  std::array<bool, kButtons> pressed{};
  float leftX = 0.0f;  // -1 left .. 1 right
  float leftY = 0.0f;  // -1 up .. 1 down, as the Gamepad API counts
};

// The state a driver's pad step gives the page's pad: its button down, or the left stick pushed
// to its end (down); nothing pressed and the stick at rest (up).
WebPadState WebPadStateOf(const ScriptStep::Pad& pad, bool down);

// Every controller of the page, each by its index: the Gamepad API only tells how a pad stands
// now, so a press is a button down in this poll that was up in the last one. A: confirm; B: Back;
// X: the secondary action; the shoulders: Tab backwards and forwards; the D-pad and the left
// stick: moves.
class WebPads {
 public:
  // Passes what the pad's new state pressed to the input: true when it passed anything (the
  // page's loop then wakes for it; a release or a still pad needs no step).
  bool Update(int index, const WebPadState& state, engine::Input& input);
  // The pad went away: its buttons count as released.
  void Forget(int index) { pads_.erase(index); }

 private:
  struct Pad {
    std::array<bool, WebPadState::kButtons> pressed{};
    engine::StickDirection stick{};
  };
  std::map<int, Pad> pads_{};
};

}  // namespace app
