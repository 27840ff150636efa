#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/SpritePixels.h"
#include "platform/text/FontLibrary.h"

namespace engine {
class Camera;
class Scene;
class Screen;
}  // namespace engine

namespace platform {

class SdlRenderer;

// Renders frames with SDL's software renderer into a surface the size of the screen, and saves
// them as PNG files. Needs no display. Keeps its surface and textures between shots of the same
// size, so a script taking many screenshots pays for the art once.
class Screenshotter {
 public:
  Screenshotter(SpriteSource& sprites, FontLibrary& fonts);
  Screenshotter(const Screenshotter&) = delete;
  Screenshotter& operator=(const Screenshotter&) = delete;
  ~Screenshotter();

  // Draws the frame into the surface; null with a reason when the surface or renderer cannot be
  // made. The surface belongs to the screenshotter and holds the frame until the next capture.
  SDL_Surface* Capture(const engine::Scene& scene, const engine::Camera* camera,
                       const engine::Screen& screen, std::string& error);
  // Captures and writes a PNG; false with a reason (also logged) when it cannot.
  bool Save(const engine::Scene& scene, const engine::Camera* camera, const engine::Screen& screen,
            const std::string& path, std::string& error);

  // The renderer of the last capture, for its statistics; null before the first.
  const SdlRenderer* renderer() const { return renderer_.get(); }

 private:
  bool Prepare(int width, int height, std::string& error);
  void Release();

  SpriteSource& sprites_;
  FontLibrary& fonts_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_{};
};

// One shot with a fresh screenshotter.
bool SaveScreenshot(SpriteSource& sprites, FontLibrary& fonts, const engine::Scene& scene,
                    const engine::Camera* camera, const engine::Screen& screen,
                    const std::string& path, std::string& error);

}  // namespace platform
