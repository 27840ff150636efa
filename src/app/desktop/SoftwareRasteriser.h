#pragma once

#include <string_view>

struct SDL_Renderer;

namespace app {

// Whether an OpenGL renderer's GL_RENDERER text names a rasteriser that draws on the CPU
// (Mesa's llvmpipe, softpipe or swrast). On a machine without a GPU SDL's accelerated renderer
// is such a rasteriser, with a pool of threads; SDL's own software renderer draws this game's
// frames with a fraction of the CPU time.
bool IsSoftwareRasteriser(std::string_view glRenderer);

// The GL_RENDERER text of an OpenGL-family SDL renderer whose context is current; empty for any
// other renderer or when it cannot be read.
std::string_view GlRendererText(SDL_Renderer* renderer);

}  // namespace app
