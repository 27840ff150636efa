#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "platform/web/WebGlBatch.h"
#include "platform/web/browser/WebTextPage.h"

namespace platform {

// Where WebRenderer's frames go: the pages the batch draws from, and the submission of a built
// batch (every draw cleared to the clear colour, then its triangles) into the picture the page
// shows. Two of them: WebGlSurface (WebGL) and CanvasSurface (the canvas's 2D context, where WebGL
// is a CPU rasteriser).
class WebSurface {
 public:
  virtual ~WebSurface() = default;

  // False while the surface cannot draw (a lost WebGL context). `remade` is set when it was
  // made again since the last call: what it showed is gone, the next frame is drawn whole.
  virtual bool Usable(bool& remade) = 0;
  // The output's size in pixels changed (the page resized the canvas).
  virtual void Resize(int width, int height) = 0;
  // Whether the surface keeps the picture it showed from frame to frame, so only changed
  // regions need drawing.
  virtual bool keepsPicture() const = 0;
  virtual void Submit(const WebGlBatch& batch, engine::Color clear, int width, int height) = 0;
  // The picture as shown (RGBA rows from the top).
  virtual bool Read(std::vector<uint8_t>& rgba, int width, int height) = 0;
  // The draw calls (WebGL) or pictures drawn (2D) of the last submission.
  virtual int lastCalls() const = 0;
  virtual const char* name() const = 0;

  WebTextPage& texts() { return texts_; }
  const WebGlTextures& textures() const { return textures_; }

 protected:
  WebTextPage texts_{};
  WebGlTextures textures_{};
};

}  // namespace platform
