#pragma once

#include <emscripten/html5.h>

#include <array>

#include "app/web/WebKeys.h"
#include "engine/core/Math.h"

namespace app {

class GameSession;
class WebGame;

// Turns the page's html5 events into the game's input and application notifications, as
// SdlEventRouter does on the desktop:
// - every touch on the canvas is a pointer of its own (ids 1 and up, reused once lifted); the
//   left mouse button is pointer 0; canvas points (CSS pixels, top-left origin) are mapped to
//   the canvas's device pixels with y flipped to count up;
// - the keys and game controllers (the Gamepad API's standard layout, polled once a frame) as
//   the desktop has them (HandleWebKey, WebPads): Escape and Backspace are Back, arrows move,
//   Enter and Space confirm, Delete destroys what is carried, Tab goes between the field and the
//   buttons; the wheel scrolls what lies under the mouse;
// - the window's focus, the page's visibility and its going away reach the app (see WebGame).
// Handled events are kept from the browser (no zoom, scroll or pull-to-refresh over the game).
class WebInput {
 public:
  static constexpr int kMousePointer = 0;
  static constexpr int kMaxTouches = 10;

  WebInput() = default;
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;
  ~WebInput();

  // Registers the callbacks on "#canvas" and the window.
  void Install(GameSession& session, WebGame& game);
  // The canvas's size in CSS pixels and in device pixels.
  void SetScale(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);
  // A canvas point in CSS pixels to screen pixels (lower-left origin).
  engine::Vector2 ToScreen(double x, double y) const;

  // Reads every connected controller once (before each step, and on WebGame's controller
  // timer): true when one passed input on.
  bool PollGamepads();
  // Whether the last poll saw a controller in the standard layout.
  bool padConnected() const { return padConnected_; }
  // A driver's key and pad steps, through the same handling as the page's own keys and pads.
  void ScriptKey(const ScriptStep::Key& key, bool down);
  void ScriptPad(const ScriptStep::Pad& pad, bool down);

 private:
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnWheel(int type, const EmscriptenWheelEvent* event, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* event, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
  static const char* OnBeforeUnload(int type, const void* reserved, void* self);

  // The pointer of a touch identifier; a new one gets the lowest free slot (-1 when all ten are
  // held).
  int PointerOf(long identifier, bool create);

  GameSession* session_ = nullptr;
  WebGame* game_ = nullptr;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  double pixelHeight_ = 0.0;
  bool mouseDown_ = false;
  engine::Vector2 mouse_{};
  struct Touch {
    long identifier = 0;
    bool held = false;
  };
  std::array<Touch, kMaxTouches> touches_{};
  WebPads pads_{};
  // The driver's pad among the page's, by an index no browser gives.
  static constexpr int kScriptPad = -1;
  bool installed_ = false;
  bool padConnected_ = false;
};

}  // namespace app
