#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/ItemGeometry.h"
#include "engine/render/TextPlacement.h"

namespace engine {
class Screen;
struct Sprite;
}  // namespace engine

namespace platform {

class AtlasArt;
struct AtlasRegion;

// One corner of a triangle: output pixels (y down from the top-left), texture coordinates, and
// the straight tint the texel is multiplied by.
struct WebGlVertex {
  float x = 0.0f;
  float y = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;
};

// A run of triangles drawn with one texture and one scissor rectangle.
struct WebGlDraw {
  uint32_t texture = 0;
  bool scissor = false;
  int x = 0;  // scissor in output pixels, y down
  int y = 0;
  int width = 0;
  int height = 0;
  uint32_t first = 0;  // vertex index
  uint32_t count = 0;  // vertices
};

using WebTextAlign = engine::TextHAlign;

// A rasterised text: white glyphs on clear, tinted when drawn.
struct WebTextEntry {
  uint32_t texture = 0;
  int width = 0;  // pixels at the raster size
  int height = 0;
};

// Where the batch gets a label's texture (the renderer's text cache in the browser, a fake in the
// desktop's tests).
class WebTextSource {
 public:
  virtual ~WebTextSource() = default;
  // The texture of the text at the raster's size, laid into its box (engine::FitText), lines
  // aligned as asked. Null when it cannot be made.
  virtual const WebTextEntry* Text(std::string_view text, const engine::TextRaster& raster) = 0;
};

// The textures a frame draws from besides the texts.
struct WebGlTextures {
  uint32_t atlas = 0;
  int atlasWidth = 1;
  int atlasHeight = 1;
  uint32_t plain = 0;  // the white rounded square of plain images (PlainPixels)
};

// Turns a frame's draw list into one vertex list and the few draw calls that show it, exactly as
// the desktop's SdlRenderer draws the list: the world through the orthographic camera with the
// items outside its view culled, the UI in screen pixels (engine pixels have a lower-left
// origin), tints, rotation about the pivot, flips, 9-slice images, sprite-less images as rounded
// rectangles, horizontal, vertical and radial fills, RectMask clipping, tiles (their frame is in
// the list) and texts. Where things land is engine/render/ItemGeometry's, the desktop's too; this
// class turns it into triangles. Plain C++, so the batch is tested on the desktop.
//
// The vertex and draw lists keep their storage from frame to frame: a steady frame allocates
// nothing.
class WebGlBatch {
 public:
  struct Stats {
    int drawn = 0;   // items drawn in the last frame
    int culled = 0;  // world items outside the camera's view
  };

  WebGlBatch();

  // The plain texture's pixels: engine::kPlainSize² RGBA with corners of engine::kPlainRadius,
  // premultiplied (white, so the same straight).
  static std::vector<uint8_t> PlainPixels();

  // Builds the frame. `view` is the camera's view in world units (null: no world is drawn),
  // `pixelsPerUnit` the screen pixels per world unit; the screen's pixels are mapped onto the
  // output size. Sprites without an atlas rectangle are looked up by name in `art` once and
  // remember the answer (a missing one is reported once and not drawn).
  void Build(const engine::DrawList& list, const engine::Rect* view, float pixelsPerUnit,
             const engine::Screen& screen, float outputWidth, float outputHeight,
             const AtlasArt* art, const WebGlTextures& textures, WebTextSource& texts);

  const std::vector<WebGlVertex>& vertices() const { return vertices_; }
  const std::vector<WebGlDraw>& draws() const { return draws_; }
  const Stats& stats() const { return stats_; }

 private:
  struct Source {
    uint32_t texture = 0;
    int x = 0;  // texels within the texture
    int y = 0;
    int width = 0;
    int height = 0;
    int border = 0;
    int textureWidth = 1;
    int textureHeight = 1;
  };

  bool Resolve(const engine::Sprite& sprite, Source& out);
  Source Plain() const;
  // Starts a run with this texture and the current scissor unless the last run has them.
  void Use(uint32_t texture);
  // Scissors what follows to the item's mask (when `clipped`) and its cut fill (when not null), or
  // not at all. False when nothing of the item can show: the caller then draws nothing of it and
  // does not count it.
  bool SetClip(bool clipped, const engine::Rect& clip, const engine::OutputRect* cut);
  // The texels [sx, sx + sw) × [sy, sy + sh) of the source drawn into `to`, turned by `angle`
  // degrees (clockwise on screen) about `pivot` (relative to the rectangle) and mirrored.
  void Blit(const Source& s, float sx, float sy, float sw, float sh, const engine::OutputRect& to,
            float angle, float pivotX, float pivotY, bool flipX, bool flipY, engine::Color color);
  void NineSlice(const Source& s, const engine::OutputRect& dst, float corner, engine::Color color);
  void RadialFill(const Source& s, const engine::OutputRect& dst, float amount,
                  engine::Color color);
  void Vertex(const Source& s, float x, float y, float tx, float ty, const uint8_t* rgba);
  void DrawWorldItem(const engine::DrawItem& item, const engine::Rect& view, float pixelsPerUnit);
  void DrawImage(const engine::DrawItem& item);
  void DrawText(const engine::DrawItem& item);

  std::vector<WebGlVertex> vertices_{};
  std::vector<WebGlDraw> draws_{};
  Stats stats_{};
  engine::OutputMap map_{};  // screen pixels onto the output
  bool scissor_ = false;
  engine::PixelRect scissorRect_{};
  std::shared_ptr<AtlasRegion> missing_{};  // the slot of sprites the atlas lacks
  const AtlasArt* art_ = nullptr;
  WebGlTextures textures_{};
  WebTextSource* texts_ = nullptr;
};

}  // namespace platform
