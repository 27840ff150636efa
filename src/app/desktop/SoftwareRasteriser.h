#pragma once

#include <string>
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

// Whether OpenGL here could draw on a GPU at all, told before any of it is loaded: every GPU
// driver works through a device node under devRoot (dri/ for the kernel's DRM drivers, nvidia*
// for NVIDIA's own). Without one, OpenGL can only be a rasteriser on the CPU (or nothing), and
// loading it would cost its ~60 MiB and its start for frames the software renderer draws
// anyway. With one, the renderer made still has to be asked (GlRendererText): a virtual display
// on a machine with a GPU gets a CPU rasteriser all the same.
bool GpuDevicePresent(const std::string& devRoot = "/dev");

}  // namespace app
