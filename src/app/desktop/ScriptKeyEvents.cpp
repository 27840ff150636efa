/*
 * Builds SDL events from script steps without touching a device or the event queue; the caller
 * delivers them. Each event starts zeroed, and the press or release is chosen by `down`.
 */
#include "app/desktop/ScriptKeyEvents.h"

#include <string_view>

namespace app {

namespace {

// SDL's names of the keys a script may press. SDL_GetKeyFromName would need the keyboard's map,
// which only a started video subsystem has; a headless run starts none.
SDL_Keycode KeycodeOf(std::string_view name) {
  struct Named {
    std::string_view name;
    SDL_Keycode key;
  };
  static constexpr Named kKeys[] = {
      {"Left", SDLK_LEFT},     {"Right", SDLK_RIGHT},   {"Up", SDLK_UP},
      {"Down", SDLK_DOWN},     {"Return", SDLK_RETURN}, {"Space", SDLK_SPACE},
      {"Escape", SDLK_ESCAPE}, {"Delete", SDLK_DELETE}, {"Tab", SDLK_TAB},
  };
  // The match is exact and case-sensitive; a name not in the table gives SDLK_UNKNOWN.
  for (const Named& k : kKeys) {
    if (k.name == name) {
      return k.key;
    }
  }
  return SDLK_UNKNOWN;
}

}  // namespace

SDL_Event ScriptKeyEvent(const ScriptStep::Key& key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = 0;
  e.key.keysym.sym = KeycodeOf(key.name);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  // Shift travels only as a modifier of this event; no separate Shift key event is made.
  e.key.keysym.mod = key.shift ? KMOD_LSHIFT : KMOD_NONE;
  return e;
}

SDL_Event ScriptPadEvent(const ScriptStep::Pad& pad, bool down) {
  SDL_Event e{};
  if (pad.stick) {
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = pad.stickX != 0 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
    // The horizontal axis wins when stickX is not 0. With stickX -1, a press gives LEFTX at -32768
    // and the release gives LEFTX at 0.
    const int side = pad.stickX != 0 ? pad.stickX : pad.stickY;
    e.caxis.value = !down ? 0 : side < 0 ? SDL_JOYSTICK_AXIS_MIN : SDL_JOYSTICK_AXIS_MAX;
    return e;
  }
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.cbutton.button = static_cast<Uint8>(SDL_GameControllerGetButtonFromString(pad.name.c_str()));
  return e;
}

}  // namespace app
