/*
 * Selects SDL's drivers through environment variables; overwrite 0 keeps present values.
 */
#include "platform/SdlHeadless.h"

#include <SDL.h>

namespace platform {

void UseHeadlessSdlDrivers() {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace platform
