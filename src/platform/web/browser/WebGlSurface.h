#pragma once

#include <memory>
#include <string>

#include "platform/web/browser/WebSurface.h"

namespace platform {

class AtlasArt;

// A WebRenderer's surface on a WebGL context of the page's canvas: the atlas the page decoded
// (`Module.mergegameAtlas`, uploaded once) and the texts' page bound together, so a whole frame
// is one draw call, and each region of a partial redraw one draw scissored to it over the kept
// picture. Where that picture lives is the Picture mode: the canvas's own drawing buffer,
// preserved (the default: the browser keeps its pixels instead of handing out a cleared one), or
// a framebuffer of the page's copied onto the canvas each presented frame; Whole keeps none
// (every changed frame drawn whole, for comparison).
//
// Blending is premultiplied: the atlas and the texts are premultiplied when uploaded, so linear
// filtering never darkens an edge. A phone may take the context away (the tab in the
// background, the GPU reset): nothing is drawn while it is lost, and when the browser gives it
// back the textures and the buffers are made again.
class WebGlSurface final : public WebSurface {
 public:
  enum class Picture { DrawingBuffer, Framebuffer, Whole };

  // Null with a one-line reason when the canvas has no WebGL or the page no atlas picture.
  static std::unique_ptr<WebGlSurface> Create(const AtlasArt& art, const char* canvasSelector,
                                              Picture picture, std::string& error);
  WebGlSurface(const WebGlSurface&) = delete;
  WebGlSurface& operator=(const WebGlSurface&) = delete;
  ~WebGlSurface() override;

  bool Usable(bool& remade) override;
  void Resize(int width, int height) override;
  bool keepsPicture() const override { return picture_ != Picture::Whole; }
  void Submit(const WebGlBatch& batch, engine::Color clear, int width, int height) override;
  bool Read(std::vector<uint8_t>& rgba, int width, int height) override;
  int lastCalls() const override { return calls_; }
  const char* name() const override;

  // The drawing buffer's size (the browser may hold a canvas smaller than asked).
  void BufferSize(int& width, int& height) const;

 private:
  WebGlSurface() = default;
  bool Init(const AtlasArt& art, const char* canvasSelector, std::string& error);
  // The program, the atlas, the texts' page and the vertex buffer of the current context.
  bool CreateResources(std::string& error);
  // Deletes the program, the textures, the framebuffer and the buffer.
  void DeleteResources();
  // The page's framebuffer at the output size (made or remade as needed); false when WebGL
  // refuses it (the surface then keeps no picture).
  bool EnsureFramebuffer(int width, int height);

  Picture picture_ = Picture::DrawingBuffer;
  const AtlasArt* art_ = nullptr;
  int context_ = 0;
  uint32_t program_ = 0;
  uint32_t buffer_ = 0;
  size_t bufferBytes_ = 0;
  int screenUniform_ = -1;
  uint32_t atlas_ = 0;
  uint32_t framebuffer_ = 0;
  uint32_t frameTexture_ = 0;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  int calls_ = 0;
  std::string canvas_{};
  bool lost_ = false;      // the browser took the context away
  bool restored_ = false;  // and gave it back; the resources are to be made again
};

}  // namespace platform
