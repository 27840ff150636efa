#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/SdlHeadless.h"
#include "platform/render/SpritePixels.h"
#include "platform/text/FontLibrary.h"

namespace platform_test {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// A pixel of an ARGB8888 surface; x, y from the top-left corner as SDL counts.
inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
  const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
          static_cast<int>(v & 0xFF)};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Pictures of plain colours (or two halves, left and right) by name, in place of the art.
class SolidSource final : public platform::SpriteSource {
 public:
  void Add(const std::string& name, int w, int h, Rgb color, Rgb right = {-1, -1, -1},
           int border = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const Rgb second = right.r < 0 ? color : right;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Rgb c = x < w / 2 ? color : second;
        const uint32_t v = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 |
                           static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b);
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = v;
      }
    }
    pictures_[name] = std::make_shared<platform::SpritePixels>(s, border);
  }

  std::shared_ptr<platform::SpritePixels> Pixels(std::string_view name,
                                                 std::string& error) override {
    ++requests;
    auto it = pictures_.find(std::string(name));
    if (it == pictures_.end()) {
      error = "test: no picture " + std::string(name);
      return nullptr;
    }
    return it->second;
  }

  int requests = 0;

 private:
  std::map<std::string, std::shared_ptr<platform::SpritePixels>> pictures_{};
};

// A software renderer drawing into a surface of the given size.
struct SoftwareTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;

  SoftwareTarget(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~SoftwareTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;
};

// Fonts opened once per test; SDL pointed at its dummy drivers first.
inline platform::FontLibrary& OpenFonts(std::unique_ptr<platform::FontLibrary>& holder) {
  platform::UseHeadlessSdlDrivers();
  holder = std::make_unique<platform::FontLibrary>();
  std::string error;
  EXPECT_TRUE(holder->Open(error)) << error;
  return *holder;
}

// A 540 × 960 portrait scene whose camera shows 9.6 world units of height, so one world unit is
// 100 pixels and the world origin is at pixel (270, 480) from the top-left. UI canvases scale by
// 0.5 from their 1080 × 1920 reference.
struct RenderScene {
  engine::App app;
  engine::Screen screen{540, 960};
  engine::Scene scene{app, 1, "render"};
  engine::Camera* camera = nullptr;

  RenderScene() {
    scene.container().BindInstance<engine::Screen>(screen);
    engine::GameObject& cam = scene.CreateObject("Camera");
    camera = &cam.AddComponent<engine::Camera>();
    camera->orthographicSize = 4.8f;
    camera->backgroundColor = engine::Color::Hex(0x000000);
  }

  engine::GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
    engine::GameObject& o = scene.CreateObject(name);
    o.AddComponent<engine::RectTransform>();
    auto& canvas = o.AddComponent<engine::Canvas>();
    canvas.sortOrder = sortOrder;
    canvas.scaler.matchShorterSide = true;
    return o;
  }

  // A centre-anchored rectangle at `position` (canvas units from the parent's centre).
  static engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name,
                                      engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return o;
  }
};

}  // namespace platform_test
