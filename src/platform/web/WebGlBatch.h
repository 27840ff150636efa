#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/ItemGeometry.h"
#include "engine/render/TextPlacement.h"

namespace engine {
class Screen;
struct Sprite;
}  // namespace engine

namespace platform {

class AtlasArt;
struct AtlasRegion;

// The two textures a frame draws from, bound together: the edition's art atlas, and the page the
// texts are packed into (which also holds the plain picture of sprite-less images). A vertex says
// which one it samples, so the texture never splits a run of triangles.
enum class WebGlPage : uint8_t { Atlas = 0, Texts = 1 };

// One corner of a triangle: output pixels (y down from the top-left), texture coordinates in its
// page, the straight tint the texel is multiplied by, and the page.
struct WebGlVertex {
  float x = 0.0f;
  float y = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;
  WebGlPage page = WebGlPage::Atlas;
  uint8_t unused[3] = {0, 0, 0};  // keeps every vertex on four bytes
};

// A run of triangles drawn in one call: a whole frame (unscissored), or one region of a partial
// redraw, cleared first and scissored to it.
struct WebGlDraw {
  bool scissor = false;
  engine::PixelRect rect{};  // output pixels, y down: the region, when scissored
  uint32_t first = 0;        // vertex index
  uint32_t count = 0;        // vertices
};

using WebTextAlign = engine::TextHAlign;

// A rasterised text in the texts' page: white glyphs on clear, tinted when drawn.
struct WebTextEntry {
  int x = 0;  // texels of the page
  int y = 0;
  int width = 0;  // pixels at the raster size
  int height = 0;
};

// Where the batch gets a label's picture (the renderer's text page in the browser, a fake in the
// desktop's tests).
class WebTextSource {
 public:
  virtual ~WebTextSource() = default;
  // The picture of the text at the raster's size, laid into its box (engine::FitText), lines
  // aligned as asked. Null when it cannot be made.
  virtual const WebTextEntry* Text(std::string_view text, const engine::TextRaster& raster) = 0;
  // How many times the page was emptied to make room so far: entries handed out before the last
  // emptying are stale.
  virtual uint64_t resets() const { return 0; }
};

// The pages' sizes, and where the plain picture sits in the texts' page.
struct WebGlTextures {
  int atlasWidth = 1;
  int atlasHeight = 1;
  int textWidth = 1;
  int textHeight = 1;
  int plainX = 0;  // top-left texel of the engine::kPlainSize² plain picture
  int plainY = 0;
};

// Turns a frame's draw list into one vertex list and the few draw calls that show it, exactly as
// the desktop's SdlRenderer draws the list: the world through the orthographic camera with the
// items outside its view culled, the UI in screen pixels (engine pixels have a lower-left
// origin), tints, rotation about the pivot, flips, 9-slice images, sprite-less images as rounded
// rectangles, horizontal, vertical and radial fills, RectMask clipping, tiles (their frame is in
// the list) and texts. Where things land is engine/render/ItemGeometry's, the desktop's too; this
// class turns it into triangles. Plain C++, so the batch is tested on the desktop.
//
// A whole frame is one draw call, however many items it has: every picture comes from the two
// pages, and a mask or a cut fill clips the item's triangles here rather than with a scissor
// (the clipped triangles cover the pixels the scissor would have kept, with the same texture
// coordinates). A partial redraw (engine::FrameDamage) is one draw call per region.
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

  // The plain picture's pixels: engine::kPlainSize² RGBA with corners of engine::kPlainRadius,
  // premultiplied (white, so the same straight).
  static std::vector<uint8_t> PlainPixels();

  // Builds the frame. `view` is the camera's view in world units (null: no world is drawn),
  // `pixelsPerUnit` the screen pixels per world unit; the screen's pixels are mapped onto the
  // output size. Sprites without an atlas rectangle are looked up by name in `art` once and
  // remember the answer (a missing one is reported once and not drawn).
  //
  // With `damage` (compared for this very list), only its regions are built: one scissored draw
  // each, with every item whose box touches it, in order; a region covering the whole output
  // is drawn unscissored. Without, the whole frame in one draw.
  void Build(const engine::DrawList& list, const engine::Rect* view, float pixelsPerUnit,
             const engine::Screen& screen, float outputWidth, float outputHeight,
             const AtlasArt* art, const WebGlTextures& textures, WebTextSource& texts,
             const engine::FrameDamage* damage = nullptr);

  const std::vector<WebGlVertex>& vertices() const { return vertices_; }
  const std::vector<WebGlDraw>& draws() const { return draws_; }
  const Stats& stats() const { return stats_; }

 private:
  struct Source {
    WebGlPage page = WebGlPage::Atlas;
    int x = 0;  // texels within the page
    int y = 0;
    int width = 0;
    int height = 0;
    int border = 0;
    int pageWidth = 1;
    int pageHeight = 1;
  };

  void BuildOnce(const engine::DrawList& list, const engine::Rect* view, float pixelsPerUnit,
                 const engine::FrameDamage* damage);
  // The list's items, only those whose box touches `region` when it is given.
  void DrawItems(const engine::DrawList& list, const engine::Rect* view, float pixelsPerUnit,
                 const engine::FrameDamage* damage, const engine::PixelRect* region);
  bool Resolve(const engine::Sprite& sprite, Source& out);
  Source Plain() const;
  // Clips what follows to the item's mask (when `clipped`) and its cut fill (when not null), or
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
  // One triangle, its corners in output pixels with texels of the source; cut to the clip when
  // there is one.
  struct Corner {
    float x, y, tx, ty;
  };
  void Triangle(const Source& s, const Corner& a, const Corner& b, const Corner& c,
                const uint8_t* rgba);
  void Vertex(const Source& s, const Corner& at, const uint8_t* rgba);
  void DrawWorldItem(const engine::DrawItem& item, const engine::Rect& view, float pixelsPerUnit);
  void DrawImage(const engine::DrawItem& item);
  void DrawText(const engine::DrawItem& item);

  std::vector<WebGlVertex> vertices_{};
  std::vector<WebGlDraw> draws_{};
  Stats stats_{};
  engine::OutputMap map_{};  // screen pixels onto the output
  bool clipped_ = false;
  engine::PixelRect clip_{};
  std::shared_ptr<AtlasRegion> missing_{};  // the slot of sprites the atlas lacks
  const AtlasArt* art_ = nullptr;
  WebGlTextures textures_{};
  WebTextSource* texts_ = nullptr;
};

}  // namespace platform
