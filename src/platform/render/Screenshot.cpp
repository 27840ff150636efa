/*
 * Draws a scene off screen into a surface through a software SDL renderer and can store the result
 * as a PNG. Save goes through Capture, which has Prepare build or reuse the surface, the SDL
 * renderer and the SdlRenderer on top, three objects that are made and released together. A change
 * of size rebuilds them.
 */
#include "platform/render/Screenshot.h"

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "platform/render/PngFile.h"
#include "platform/render/SdlRenderer.h"

namespace platform {

Screenshotter::Screenshotter(SpriteSource& sprites, FontLibrary& fonts)
    : sprites_(sprites), fonts_(fonts) {}

Screenshotter::~Screenshotter() {
  Release();
}

// Checks and clears each handle, so it also cleans up a half-built set and may be called twice.
void Screenshotter::Release() {
  // Textures go before their renderer, the renderer before its surface.
  renderer_.reset();
  if (sdl_) {
    SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
  }
  if (surface_) {
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
  }
}

bool Screenshotter::Prepare(int width, int height, std::string& error) {
  // A surface implies a working renderer, since a failed build below releases everything.
  if (surface_ && surface_->w == width && surface_->h == height) {
    return true;
  }
  Release();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) {
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
  }
  if (!surface_ || !sdl_) {
    // The message is built before Release, whose SDL calls could replace the error.
    error = std::string("screenshot: cannot make a software renderer (") + SDL_GetError() + ")";
    Release();
    return false;
  }
  renderer_ = std::make_unique<SdlRenderer>(sdl_, sprites_, fonts_);
  return true;
}

SDL_Surface* Screenshotter::Capture(const engine::Scene& scene, const engine::Camera* camera,
                                    const engine::Screen& screen, std::string& error) {
  if (!Prepare(screen.width(), screen.height(), error)) {
    engine::Log::Error(error);
    return nullptr;
  }
  renderer_->Draw(scene, camera, screen);
  // SDL may batch draw calls; without the flush the surface could lack the latest ones.
  SDL_RenderFlush(sdl_);
  return surface_;
}

bool Screenshotter::Save(const engine::Scene& scene, const engine::Camera* camera,
                         const engine::Screen& screen, const std::string& path,
                         std::string& error) {
  SDL_Surface* frame = Capture(scene, camera, screen, error);
  if (!frame) {
    return false;
  }
  if (!WritePngFile(frame, path, error)) {
    engine::Log::Error(error);
    return false;
  }
  return true;
}

bool SaveScreenshot(SpriteSource& sprites, FontLibrary& fonts, const engine::Scene& scene,
                    const engine::Camera* camera, const engine::Screen& screen,
                    const std::string& path, std::string& error) {
  Screenshotter shot(sprites, fonts);
  return shot.Save(scene, camera, screen, path, error);
}

}  // namespace platform
