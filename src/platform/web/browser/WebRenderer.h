#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Renderer.h"
#include "platform/web/WebGlBatch.h"
#include "platform/web/browser/WebGlSurface.h"
#include "platform/web/browser/WebSurface.h"

namespace platform {

class AtlasArt;
class GameArt;

// Draws a scene into the page's canvas, as the desktop's SdlRenderer draws it: the world through
// the orthographic camera, then the UI over it, in the order of the engine's draw list
// (WebGlBatch turns it into triangles from two pages: the atlas and the texts').
//
// Only what changed is drawn: a frame equal to the last one presented touches neither WebGL nor
// the canvas, and a changed one redraws only the rectangles where items appeared, vanished or
// changed (engine::FrameDamage, the desktop's rule) over the picture kept from the last frame.
//
// The frames go to a surface picked as the desktop picks its renderer: with WebGL
// (WebGlSurface) where the browser's WebGL runs on a GPU, with the canvas's 2D context
// (CanvasSurface) where it is a rasteriser on the CPU (SwiftShader, llvmpipe: told by a cheap
// probe on a throwaway canvas before the game's own is touched), or when there is no WebGL.
//
// The screen is the canvas in device pixels; a screen of another size is mapped onto it.
class WebRenderer final : public engine::Renderer {
 public:
  enum class Drawing { Auto, WebGl, Canvas };
  struct Options {
    Drawing drawing = Drawing::Auto;
    // Where WebGL keeps its picture (ignored by the 2D surface, which keeps its own unless
    // Whole).
    WebGlSurface::Picture picture = WebGlSurface::Picture::DrawingBuffer;
  };

  struct Stats {
    int drawn = 0;              // items drawn in the last frame
    int culled = 0;             // world items outside the view in the last frame
    int drawCalls = 0;          // WebGL draw calls (or 2D pictures) of the last frame
    int regions = 0;            // rectangles the last frame drew again
    int64_t redrawnPixels = 0;  // pixels the last frame drew again
    size_t presented = 0;       // frames drawn by RenderIfChanged so far
    size_t partial = 0;         // of those, drawn in part over the kept picture
    size_t restored = 0;        // times the surface was made again (a lost WebGL context)
    size_t skipped = 0;         // unchanged frames it did not draw
    size_t textsRendered = 0;
    size_t drawCallsTotal = 0;  // so far
  };

  // A renderer on the canvas the CSS selector names (e.g. "#canvas"), drawing the pictures of
  // `art`, which must be the atlas art. Null with a one-line reason (also logged) when neither
  // surface can be made or the art is not the atlas's.
  static std::unique_ptr<WebRenderer> Create(GameArt& art, const char* canvasSelector,
                                             const Options& options, std::string& error);
  // Whether the browser's WebGL is a rasteriser on the CPU, or missing (a probe on a throwaway
  // canvas, given back at once).
  static bool WebGlIsSoftware(std::string& renderer);

  WebRenderer(const WebRenderer&) = delete;
  WebRenderer& operator=(const WebRenderer&) = delete;
  ~WebRenderer() override;

  // Draws the frame whole, whatever it shows.
  void Render(const engine::Scene& scene, const engine::Camera* camera,
              const engine::Screen& screen) override;
  // Draws only a frame that differs from the last one drawn (true then), and of it only what
  // changed; the browser keeps showing the last one otherwise.
  bool RenderIfChanged(const engine::Scene& scene, const engine::Camera* camera,
                       const engine::Screen& screen);
  // The next RenderIfChanged draws whatever happened, whole.
  void Invalidate() { hasPresented_ = false; }
  // The page has a new face (a language's): every text is drawn again with it, whole, at the
  // next frame (the frame's items are the same, so no damage would tell).
  void RedrawTexts();
  // The size of the canvas in device pixels, as the page set it: frames are drawn at it, and a
  // frame that finds it changed is drawn whole. Nothing is asked of WebGL per frame to learn it.
  void SetOutputSize(int width, int height);
  // The highest frame rate of the animated tiles in the last frame built (0: none).
  float tileFramesPerSecond() const { return list_.tileFramesPerSecond; }
  // The picture as presented last (RGBA rows from the top), for a test to compare with a frame
  // drawn whole; false when there is none to read.
  bool ReadPicture(std::vector<uint8_t>& rgba, int& width, int& height);

  // "webgl", "webgl-framebuffer", "webgl-whole", "canvas" or "canvas-whole".
  const char* surfaceName() const { return surface_->name(); }
  const Stats& stats() const { return stats_; }

 private:
  WebRenderer() = default;
  bool Usable();
  void Draw(const engine::Camera* camera, const engine::Screen& screen,
            const engine::FrameDamage* damage);
  engine::PixelRect OutputBox(size_t item, const engine::Rect& view, float pixelsPerUnit);
  class ItemBoxes final : public engine::FrameDamage::Boxes {
   public:
    ItemBoxes(WebRenderer& r, const engine::Rect& view, float ppu)
        : r_(r), view_(view), ppu_(ppu) {}
    engine::PixelRect Box(size_t item) override { return r_.OutputBox(item, view_, ppu_); }

   private:
    WebRenderer& r_;
    const engine::Rect& view_;
    float ppu_;
  };

  std::unique_ptr<WebSurface> surface_{};
  WebGlSurface* gl_ = nullptr;  // the surface, when it is WebGL's
  const AtlasArt* art_ = nullptr;
  WebGlBatch batch_{};
  engine::DrawList list_{};
  std::vector<uint64_t> digests_{};
  engine::FrameDamage damage_{};
  engine::OutputMap map_{};
  Stats stats_{};
  uint64_t presentedDigest_ = 0;
  bool hasPresented_ = false;
  int outputWidth_ = 0;
  int outputHeight_ = 0;
};

}  // namespace platform
