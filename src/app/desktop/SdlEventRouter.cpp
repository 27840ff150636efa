/*
 * Sorts each SDL event by type in Handle, which passes window events, key presses, controller
 * buttons and stick movement to one helper each and deals with the mouse, app and device events
 * itself. What comes out is a call on the engine's Input, a focus or suspension change on the App,
 * or an Outcome that the caller must act on. SetWindowSize has to run whenever the window's size
 * or density changes, since ToScreen maps pointer positions with the factors it stores. The
 * suspended_ flag ties the window and app events together, so that one return to the screen
 * reported in several ways resumes the game once.
 */
#include "app/desktop/SdlEventRouter.h"

#include <algorithm>

#include "app/Suspension.h"
#include "engine/core/App.h"
#include "engine/input/Input.h"

namespace app {

namespace {

// Down, move and up all carry this one id, which lets Input tie them together as one gesture.
constexpr int kPointer = 0;

}  // namespace

SdlEventRouter::~SdlEventRouter() {
  CloseControllers();
}

void SdlEventRouter::CloseControllers() {
  // Emptying the map afterwards matters: the destructor calls this again after an explicit call,
  // and must find no handle that is already closed.
  for (auto& [id, controller] : controllers_) {
    SDL_GameControllerClose(controller);
  }
  controllers_.clear();
}

void SdlEventRouter::SetWindowSize(int pointsWidth, int pointsHeight, int pixelsWidth,
                                   int pixelsHeight) {
  // A window of no width or height, as one may report while minimised, falls back to a factor of 1
  // instead of dividing by zero.
  scaleX_ =
      pointsWidth > 0 ? static_cast<float>(pixelsWidth) / static_cast<float>(pointsWidth) : 1.0f;
  scaleY_ =
      pointsHeight > 0 ? static_cast<float>(pixelsHeight) / static_cast<float>(pointsHeight) : 1.0f;
  pixelsHeight_ = static_cast<float>(pixelsHeight);
}

// With 540x960 points on 1080x1920 pixels both factors are 2: point (0, 0) becomes (1, 1919), and
// the bottom row, y = 959, becomes 1920 - 959.5 * 2 = 1.
engine::Vector2 SdlEventRouter::ToScreen(int x, int y) const {
  // Pixel centres, so the top row of points maps inside the screen.
  return {(static_cast<float>(x) + 0.5f) * scaleX_,
          pixelsHeight_ - (static_cast<float>(y) + 0.5f) * scaleY_};
}

void SdlEventRouter::Suspend(engine::App& app, bool suspended) {
  // Set before the game is told, so anything that asks suspended() during the call below already
  // gets the new state.
  suspended_ = suspended;
  if (suspended) {
    SuspendGame(app);
  } else {
    ResumeGame(app);
  }
}

void SdlEventRouter::HandleWindow(const SDL_WindowEvent& window, engine::App& app) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Some window managers focus a window before they report it restored: a focused window
      // is on screen, so that is its return.
      if (suspended_) {
        Suspend(app, false);
      } else {
        DeliverFocus(app, true);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      DeliverFocus(app, false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      Suspend(app, true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      // Showing or maximising a window that was never suspended must not resume anything, so these
      // events count only after a suspension.
      if (suspended_) {
        Suspend(app, false);
      }
      break;
    default:
      break;
  }
}

void SdlEventRouter::HandleKey(const SDL_KeyboardEvent& key, engine::Input& input) {
  // Held arrows repeat, as they do in any list; a held confirm, Back, Delete or Tab acts once.
  const bool first = key.repeat == 0;
  // Matches the key's symbol in the current layout, not its physical position.
  switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      if (first) {
        input.PressBack();
      }
      break;
    case SDLK_UP:
      input.Navigate(engine::MoveDirection::Up);
      break;
    case SDLK_DOWN:
      input.Navigate(engine::MoveDirection::Down);
      break;
    case SDLK_LEFT:
      input.Navigate(engine::MoveDirection::Left);
      break;
    case SDLK_RIGHT:
      input.Navigate(engine::MoveDirection::Right);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      if (first) {
        input.Submit();
      }
      break;
    case SDLK_DELETE:
      if (first) {
        input.Delete();
      }
      break;
    case SDLK_TAB:
      if (first) {
        // Either Shift key makes the step go backwards.
        input.Tab((key.keysym.mod & KMOD_SHIFT) != 0);
      }
      break;
    default:
      break;
  }
}

void SdlEventRouter::HandleButton(const SDL_ControllerButtonEvent& button, engine::Input& input) {
  switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      input.Navigate(engine::MoveDirection::Up);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      input.Navigate(engine::MoveDirection::Down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      input.Navigate(engine::MoveDirection::Left);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      input.Navigate(engine::MoveDirection::Right);
      break;
    case SDL_CONTROLLER_BUTTON_A:
      input.Submit();
      break;
    case SDL_CONTROLLER_BUTTON_B:
      input.PressBack();
      break;
    case SDL_CONTROLLER_BUTTON_X:
      input.Delete();
      break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      input.Tab(/*backwards=*/true);
      break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      input.Tab(/*backwards=*/false);
      break;
    default:
      break;
  }
}

void SdlEventRouter::HandleAxis(const SDL_ControllerAxisEvent& axis, engine::Input& input) {
  // Only the left stick moves the selection; leaving early also keeps triggers and the right stick
  // from creating an entry in sticks_.
  if (axis.axis != SDL_CONTROLLER_AXIS_LEFTX && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) {
    return;
  }
  // The first movement of a controller creates its entry, centred. The entry must outlive the
  // event because SDL reports one axis at a time: an X event is judged together with the Y value
  // kept from before.
  Stick& stick = sticks_[axis.which];
  // SDL's axes run from -32768 to 32767, y downwards.
  const float value = std::clamp(static_cast<float>(axis.value) / 32767.0f, -1.0f, 1.0f);
  if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    stick.x = value;
  } else {
    // Negated so that up is positive: a stick pushed fully down reports 32767 and is stored as -1.
    stick.y = -value;
  }
  // Update gets both axes on every event and yields a direction only when a move is due, so a
  // stream of small axis changes does not become a stream of moves.
  if (const auto direction = stick.direction.Update(stick.x, stick.y)) {
    input.Navigate(*direction);
  }
}

SdlEventRouter::Outcome SdlEventRouter::Handle(const SDL_Event& event, engine::Input& input,
                                               engine::App& app) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return Outcome::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
      Suspend(app, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      // Coming to the foreground may follow a window event that has already resumed the game; the
      // flag stops a second resume.
      if (suspended_) {
        Suspend(app, false);
      }
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(event.window, app);
      // HandleWindow takes no action on these two, so the caller learns of them through the
      // outcome alone and can then measure the window again for SetWindowSize.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        return Outcome::Resized;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // The flag keeps presses and releases paired: a second press while one is held is dropped,
      // and so is a release below that had no press before it.
      if (event.button.button == SDL_BUTTON_LEFT && !pointerDown_) {
        pointerDown_ = true;
        input.PointerDown(kPointer, ToScreen(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      // Stored even with no button held, because the wheel case uses it as the place to scroll.
      mouse_ = ToScreen(event.motion.x, event.motion.y);
      if (pointerDown_) {
        input.PointerMove(kPointer, mouse_);
      }
      break;
    case SDL_MOUSEWHEEL: {
      // SDL marks a wheel whose values are reversed, as with natural scrolling, as flipped;
      // multiplying by -1 undoes that, so a flipped y of -1 scrolls as 1.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.Scroll(mouse_, {static_cast<float>(event.wheel.x) * flip,
                            static_cast<float>(event.wheel.y) * flip});
      break;
    }
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && pointerDown_) {
        pointerDown_ = false;
        input.PointerUp(kPointer, ToScreen(event.button.x, event.button.y));
      }
      break;
    case SDL_KEYDOWN:
      HandleKey(event.key, input);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // In this event "which" is a device index, whereas removal, button and axis events carry the
      // joystick's instance id. The map is therefore keyed by the instance id asked of the opened
      // controller; with the index as key, the removal case could not find it.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] =
            controller;
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      // Outside the test above because stick entries come from axis events, not from opening a
      // controller.
      sticks_.erase(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      HandleButton(event.cbutton, input);
      break;
    case SDL_CONTROLLERAXISMOTION:
      HandleAxis(event.caxis, input);
      break;
    default:
      break;
  }
  return Outcome::None;
}

}  // namespace app
