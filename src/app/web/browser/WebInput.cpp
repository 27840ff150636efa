/*
 * Registers html5 callbacks that turn page events into calls on the session's input and on the
 * game. Each static callback gets the object back through its user pointer, so session and game
 * must be set before the first event. Touch and mouse positions pass through the scale set by
 * SetScale, and input the game takes is followed by Wake so the sleeping loop steps. Controllers
 * have no callback here: PollGamepads reads them when called and reports whether input was sent,
 * leaving any wake to its caller.
 */
#include "app/web/browser/WebInput.h"

#include <cstring>

#include "app/GameSession.h"
#include "app/web/browser/WebGame.h"
#include "engine/core/App.h"
#include "engine/input/Input.h"

namespace app {

namespace {

constexpr const char* kCanvas = "#canvas";

}  // namespace

// Removes every html5 listener registered through Emscripten in the module, not just those set
// here, and does so only if Install ran.
WebInput::~WebInput() {
  if (installed_) {
    emscripten_html5_remove_all_event_listeners();
  }
}

void WebInput::Install(GameSession& session, WebGame& game) {
  // Both pointers are set before any registration because the callbacks use them without a null
  // check. Neither object is owned, so both must outlive the listeners.
  session_ = &session;
  game_ = &game;
  installed_ = true;
  emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, this, EM_FALSE, OnMouse);
  emscripten_set_mouseleave_callback(kCanvas, this, EM_FALSE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, this, EM_FALSE, OnWheel);
  // Keys are heard on the window, so the canvas needs no keyboard focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  emscripten_set_beforeunload_callback(this, OnBeforeUnload);
}

void WebInput::SetScale(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
  // An empty canvas side falls back to a scale of 1 instead of dividing by zero. A 360 x 640 CSS
  // canvas with 1080 x 1920 device pixels gives 3 on both axes.
  scaleX_ = cssWidth > 0.0 ? pixelWidth / cssWidth : 1.0;
  scaleY_ = cssHeight > 0.0 ? pixelHeight / cssHeight : 1.0;
  pixelHeight_ = pixelHeight;
}

engine::Vector2 WebInput::ToScreen(double x, double y) const {
  // With scale 3 and height 1920, the CSS point (100, 40) becomes (300, 1800): 40 * 3 = 120 down
  // from the top.
  return {static_cast<float>(x * scaleX_), static_cast<float>(pixelHeight_ - y * scaleY_)};
}

int WebInput::PointerOf(long identifier, bool create) {
  for (size_t i = 0; i < touches_.size(); ++i) {
    if (touches_[i].held && touches_[i].identifier == identifier) {
      // Slot i is pointer i + 1, which keeps id 0 free for the mouse. Held slots are searched
      // first, so a finger keeps its id until it lifts.
      return static_cast<int>(i) + 1;
    }
  }
  if (!create) {
    return -1;
  }
  for (size_t i = 0; i < touches_.size(); ++i) {
    if (!touches_[i].held) {
      touches_[i] = {identifier, true};
      return static_cast<int>(i) + 1;
    }
  }
  return -1;
}

EM_BOOL WebInput::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto* me = static_cast<WebInput*>(self);
  engine::Input& input = me->session_->input();
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    // The list also carries fingers that did not cause this event; handling them would repeat
    // moves or lift fingers still down.
    if (!t.isChanged) {
      continue;
    }
    const engine::Vector2 at = me->ToScreen(t.targetX, t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        // With all ten slots held, a further finger gets -1 and is ignored; its later moves and
        // lift find no slot either.
        if (const int id = me->PointerOf(t.identifier, true); id > 0) {
          input.PointerDown(id, at);
        }
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        if (const int id = me->PointerOf(t.identifier, false); id > 0) {
          input.PointerMove(id, at);
        }
        break;
      default:  // end and cancel both lift the finger
        if (const int id = me->PointerOf(t.identifier, false); id > 0) {
          input.PointerUp(id, at);
          me->touches_[static_cast<size_t>(id - 1)].held = false;
        }
        break;
    }
  }
  me->game_->Wake();
  // Kept from the browser: no scrolling, zooming, pull-to-refresh or emulated mouse clicks.
  return EM_TRUE;
}

EM_BOOL WebInput::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto* me = static_cast<WebInput*>(self);
  engine::Input& input = me->session_->input();
  const engine::Vector2 at = me->ToScreen(event->targetX, event->targetY);
  // Kept on every mouse event, hovering included, because OnWheel scrolls at this position.
  me->mouse_ = at;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event->button == 0 && !me->mouseDown_) {
        me->mouseDown_ = true;
        input.PointerDown(kMousePointer, at);
        me->game_->Wake();
      }
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      // A mouse passing over the game without a button held changes nothing: no wake.
      if (me->mouseDown_) {
        input.PointerMove(kMousePointer, at);
        me->game_->Wake();
      }
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      // A release counts only if its press is still held. After a drag off the canvas has already
      // let go, a later button release sends no second PointerUp.
      if (event->button == 0 && me->mouseDown_) {
        me->mouseDown_ = false;
        input.PointerUp(kMousePointer, at);
        me->game_->Wake();
      }
      return EM_TRUE;
    default:  // left the canvas: a held button lets go where it left
      if (me->mouseDown_) {
        me->mouseDown_ = false;
        input.PointerUp(kMousePointer, at);
        me->game_->Wake();
      }
      return EM_FALSE;
  }
}

EM_BOOL WebInput::OnWheel(int, const EmscriptenWheelEvent* event, void* self) {
  auto* me = static_cast<WebInput*>(self);
  // Notches as the desktop counts them: pixels come in about 100 a notch, lines in 3.
  const double per = event->deltaMode == DOM_DELTA_PIXEL  ? 100.0
                     : event->deltaMode == DOM_DELTA_LINE ? 3.0
                                                          : 1.0;
  // The sign is turned because browsers count scrolling down as positive: a deltaY of 200 pixels
  // becomes -2 notches.
  me->session_->input().Scroll(me->mouse_, {static_cast<float>(-event->deltaX / per),
                                            static_cast<float>(-event->deltaY / per)});
  me->game_->Wake();
  return EM_TRUE;
}

EM_BOOL WebInput::OnKey(int, const EmscriptenKeyboardEvent* event, void* self) {
  auto* me = static_cast<WebInput*>(self);
  // A key the game does not use stays with the browser and wakes nothing.
  if (!HandleWebKey(event->key, event->shiftKey != 0, event->repeat != 0, me->session_->input())) {
    return EM_FALSE;
  }
  me->game_->Wake();
  return EM_TRUE;
}

void WebInput::ScriptKey(const ScriptStep::Key& key, bool down) {
  // The page's keys act as they go down.
  if (down) {
    HandleWebKey(WebKeyOf(key), key.shift, false, session_->input());
  }
}

void WebInput::ScriptPad(const ScriptStep::Pad& pad, bool down) {
  // Shares pads_ with the real controllers, but the polling loop starts at index 0 and so never
  // updates or forgets this one.
  pads_.Update(kScriptPad, WebPadStateOf(pad, down), session_->input());
}

bool WebInput::PollGamepads() {
  // Sampling takes the snapshot that the count and status calls below read, so it must come first.
  if (session_ == nullptr || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
    padConnected_ = false;
    return false;
  }
  bool sent = false;
  bool connected = false;
  const int count = emscripten_get_num_gamepads();
  for (int i = 0; i < count; ++i) {
    EmscriptenGamepadEvent pad{};
    // A pad that is not in the standard layout has its buttons anywhere: it is left alone.
    if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected ||
        std::strcmp(pad.mapping, "standard") != 0) {
      pads_.Forget(i);
      continue;
    }
    WebPadState state;
    // Bounded by both the state's size and the pad's own count; buttons the pad lacks keep their
    // default.
    for (int b = 0; b < WebPadState::kButtons && b < pad.numButtons; ++b) {
      state.pressed[static_cast<size_t>(b)] = pad.digitalButton[b] != 0;
    }
    if (pad.numAxes >= 2) {
      state.leftX = static_cast<float>(pad.axis[0]);
      state.leftY = static_cast<float>(pad.axis[1]);
    }
    // Update stands left of the || so that it runs for every pad, even after an earlier one has
    // sent input.
    sent = pads_.Update(i, state, session_->input()) || sent;
    connected = true;
  }
  padConnected_ = connected;
  return sent;
}

EM_BOOL WebInput::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebInput*>(self)->game_->Focus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

EM_BOOL WebInput::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
  static_cast<WebInput*>(self)->game_->SetHidden(event->hidden != 0);
  return EM_FALSE;
}

const char* WebInput::OnBeforeUnload(int, const void*, void* self) {
  // False marks the page as going for good rather than into the back/forward cache.
  static_cast<WebInput*>(self)->game_->PageHide(false);
  // Nothing to ask the player: everything is stored.
  return nullptr;
}

}  // namespace app
