#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/web/browser/WebSurface.h"

namespace platform {

class AtlasArt;

// A WebRenderer's surface on the 2D context of the page's canvas, for a browser whose WebGL is a
// rasteriser on the CPU (SwiftShader, llvmpipe: see WebRenderer). There every WebGL frame the
// page shows costs the same fixed work whatever it draws (the rasteriser's threads wake for each
// submission, and the compositor reads the whole canvas back), while a 2D canvas is drawn and
// composited only where it changed. The batch's triangles are drawn as pictures: each run of
// triangles that maps its page onto the screen the same way (a quad, a radial fan, a polygon a
// mask cut) is one drawImage under that mapping, clipped to its triangles unless it is a whole
// quad; a tint other than white draws from a tinted copy of the source, kept while used.
//
// The canvas keeps its pixels from frame to frame, so only changed regions are drawn (each
// clipped, cleared and drawn again); Whole draws every changed frame whole, for comparison.
class CanvasSurface final : public WebSurface {
 public:
  // Null with a one-line reason when the canvas has no 2D context or the page no atlas picture.
  static std::unique_ptr<CanvasSurface> Create(const AtlasArt& art, const char* canvasSelector,
                                               bool keepPicture, std::string& error);
  CanvasSurface(const CanvasSurface&) = delete;
  CanvasSurface& operator=(const CanvasSurface&) = delete;
  ~CanvasSurface() override = default;

  bool Usable(bool& remade) override;
  void Resize(int, int) override {}
  bool keepsPicture() const override { return keep_; }
  void Submit(const WebGlBatch& batch, engine::Color clear, int width, int height) override;
  bool Read(std::vector<uint8_t>& rgba, int width, int height) override;
  int lastCalls() const override { return calls_; }
  const char* name() const override { return keep_ ? "canvas" : "canvas-whole"; }

 private:
  CanvasSurface() = default;

  bool keep_ = true;
  int calls_ = 0;
  std::vector<int32_t> draws_{};  // per draw: scissor, x, y, w, h, first, count
};

}  // namespace platform
