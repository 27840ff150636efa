/*
 * Helps decide whether OpenGL is worth using for drawing, through three independent checks.
 * GpuDevicePresent looks only at the file system, so it can run before any renderer exists;
 * GlRendererText then asks a renderer that has been made for its description, and
 * IsSoftwareRasteriser judges that text. An empty text matches no known name and so counts as not
 * being a CPU rasteriser.
 */
#include "app/desktop/SoftwareRasteriser.h"

#include <SDL.h>

#include <filesystem>
#include <string>

namespace app {

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  for (char& c : lower) {
    // Lowers ASCII letters only, whatever the locale, so "Software Rasterizer" matches; the names
    // below must stay in lower case.
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (lower.find(name) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::string_view GlRendererText(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // The tests run left to right, so info is read only after SDL has filled it in.
  if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
      (info.flags & SDL_RENDERER_SOFTWARE) != 0 || info.name == nullptr) {
    return {};
  }
  const std::string_view name = info.name;
  if (name != "opengl" && name != "opengles2" && name != "opengles") {
    return {};
  }
  // SDL made the renderer's context current when it created it.
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up at run time, so this code needs no OpenGL header or link library of its own.
  auto* getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
  // The view points at the driver's own string and copies nothing, so it should be used while the
  // context lives.
  return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text))
                         : std::string_view();
}

bool GpuDevicePresent(const std::string& devRoot) {
  std::error_code ec;
  // With the error code passed, a missing dri folder gives an empty loop instead of an exception,
  // and the search goes on to the nvidia nodes.
  for (const auto& entry : std::filesystem::directory_iterator(devRoot + "/dri", ec)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 is a prefix test: "renderD128" and "card0" match, "by-path" does not.
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) {
      return true;
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(devRoot, ec)) {
    if (entry.path().filename().string().rfind("nvidia", 0) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace app
