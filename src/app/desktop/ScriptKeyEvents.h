#pragma once

#include <SDL.h>

#include "app/driver/Script.h"

namespace app {

// The SDL event a real keyboard or game controller sends for a driver's key or pad step, so that
// the step reaches the game through SdlEventRouter as a player's key does: a key down (with
// Shift among the modifiers for "Shift+...") or up, a controller button down or up, or the left
// stick's axis pushed to its end and back to the middle. The step's names are SDL's own (the
// driver accepts only those, see ScriptKeyNames and ScriptPadNames).
SDL_Event ScriptKeyEvent(const ScriptStep::Key& key, bool down);
SDL_Event ScriptPadEvent(const ScriptStep::Pad& pad, bool down);

}  // namespace app
