#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "platform/web/WebGlBatch.h"
#include "platform/web/browser/WebTextCache.h"

namespace platform {

class AtlasArt;
class GameArt;

// Draws a scene into the page's canvas with WebGL, as the desktop's SdlRenderer draws it: the
// world through the orthographic camera, then the UI over it, in the order of the engine's draw
// list (WebGlBatch turns it into triangles). The pictures come from the atlas the page decoded
// (`Module.mergegameAtlas`, uploaded once), the labels from the page's canvas text
// (WebTextCache). A frame is one vertex buffer and one draw call per change of texture or
// clipping.
//
// The screen is the canvas's drawing buffer in device pixels; a screen of another size is
// mapped onto it. Blending is premultiplied: the atlas and the texts are premultiplied when
// uploaded, so linear filtering never darkens an edge.
//
// A phone may take the WebGL context away (the tab in the background, the GPU reset): nothing is
// drawn while it is lost, and when the browser gives it back the atlas, the texts and the buffers
// are made again and the next frame is drawn whole.
class WebGlRenderer final : public engine::Renderer {
 public:
  struct Stats {
    int drawn = 0;         // items drawn in the last frame
    int culled = 0;        // world items outside the view in the last frame
    int drawCalls = 0;     // in the last frame
    size_t presented = 0;  // frames drawn by RenderIfChanged so far
    size_t restored = 0;   // times the context came back after a loss
    size_t skipped = 0;    // unchanged frames it did not draw
    size_t textsRendered = 0;
  };

  // A renderer on the canvas the CSS selector names (e.g. "#canvas"), drawing the pictures of
  // `art`, which must be the atlas art. Null with a one-line reason (also logged) when WebGL or
  // the atlas picture is not there or the art is not the atlas's.
  static std::unique_ptr<WebGlRenderer> Create(GameArt& art, const char* canvasSelector,
                                               std::string& error);
  WebGlRenderer(const WebGlRenderer&) = delete;
  WebGlRenderer& operator=(const WebGlRenderer&) = delete;
  ~WebGlRenderer() override;

  // Draws the frame whatever it shows.
  void Render(const engine::Scene& scene, const engine::Camera* camera,
              const engine::Screen& screen) override;
  // Draws only a frame that differs from the last one drawn (true then); the browser keeps
  // showing the last one otherwise.
  bool RenderIfChanged(const engine::Scene& scene, const engine::Camera* camera,
                       const engine::Screen& screen);
  // The next RenderIfChanged draws whatever happened (the page was shown again, the canvas
  // resized).
  void Invalidate() { hasPresented_ = false; }
  // The page has a new face (a language's): every text is drawn again with it, at the next frame.
  void RedrawTexts();
  // The highest frame rate of the animated tiles in the last frame built (0: none).
  float tileFramesPerSecond() const { return list_.tileFramesPerSecond; }

  const Stats& stats() const { return stats_; }

 private:
  WebGlRenderer() = default;
  bool Init(GameArt& art, const char* canvasSelector, std::string& error);
  // The program, the atlas and plain textures and the vertex buffer of the current context.
  bool CreateResources(std::string& error);
  // Deletes the program, the textures (the texts' too) and the buffer.
  void DeleteResources();
  // False while the context is lost; remakes the resources once it is back.
  bool Usable();
  void Draw(const engine::Camera* camera, const engine::Screen& screen);

  int context_ = 0;
  uint32_t program_ = 0;
  uint32_t buffer_ = 0;
  size_t bufferBytes_ = 0;
  int screenUniform_ = -1;
  WebGlTextures textures_{};
  const AtlasArt* art_ = nullptr;
  WebTextCache texts_{};
  WebGlBatch batch_{};
  engine::DrawList list_{};
  Stats stats_{};
  uint64_t presentedDigest_ = 0;
  bool hasPresented_ = false;
  std::string canvas_{};
  bool lost_ = false;      // the browser took the context away
  bool restored_ = false;  // and gave it back; the resources are to be made again
};

}  // namespace platform
