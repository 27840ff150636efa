#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/FrameDigest.h"
#include "engine/render/ItemGeometry.h"
#include "engine/render/Renderer.h"
#include "platform/render/PanelCache.h"
#include "platform/render/SpritePixels.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/text/FontLibrary.h"

namespace platform {

// Draws a scene with an SDL_Renderer: a window's accelerated renderer, or a software renderer on
// a surface for screenshots. The world goes through the orthographic camera, then the UI over it,
// in the order of the engine's draw list. Where things land (clips, fills, corners, 9-slice
// pieces) comes from engine/render/ItemGeometry, as in the browser's WebGlBatch; this class only
// submits it.
//
// The screen's pixel size is mapped onto the renderer's output size, so a HiDPI window whose
// drawable is larger than its window (or a screen reported in window points) is drawn at full
// resolution: texts are rasterised at the output size, not scaled up.
//
// Sprites resolve their pixels by name from the SpriteSource on first draw and keep them in their
// texture slot; a name the source does not know is logged once and not drawn.
class SdlRenderer final : public engine::Renderer {
 public:
  struct Stats {
    int drawn = 0;               // items drawn in the last frame
    int culled = 0;              // world items outside the camera's view in the last frame
    size_t texturesCreated = 0;  // so far
    size_t textsRendered = 0;    // so far
    size_t presented = 0;        // frames presented by RenderIfChanged so far
    size_t skipped = 0;          // unchanged frames it did not draw
    size_t fullRedraws = 0;      // presented frames drawn whole (the first, a resize, a reorder)
    int regions = 0;             // rectangles the last presented frame drew again
    int64_t redrawnPixels = 0;   // pixels the last presented frame drew again
  };

  SdlRenderer(SDL_Renderer* renderer, SpriteSource& sprites, FontLibrary& fonts);
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;
  ~SdlRenderer() override;

  // Draws the frame and presents it.
  void Render(const engine::Scene& scene, const engine::Camera* camera,
              const engine::Screen& screen) override;
  // Draws the frame without presenting (a screenshot reads the target afterwards).
  void Draw(const engine::Scene& scene, const engine::Camera* camera, const engine::Screen& screen);
  // The window's frame: draws and presents only when the frame differs from the last one
  // presented (true then). The picture is kept between frames, and only the rectangles where an
  // item appeared, vanished or changed are drawn again (everything there, in order, over the
  // clear colour); a frame that changes most of the screen, moves the camera or reorders items
  // is drawn whole.
  bool RenderIfChanged(const engine::Scene& scene, const engine::Camera* camera,
                       const engine::Screen& screen);
  // The next RenderIfChanged draws and presents whatever happened (the window was uncovered).
  void Invalidate() { hasPresented_ = false; }
  // The highest frame rate of the animated tiles in the last frame built (0: none).
  float tileFramesPerSecond() const { return list_.tileFramesPerSecond; }

  const Stats& stats() const { return stats_; }

  // Drawable pixels per window point of a window's renderer (2 on a typical HiDPI display, 1
  // elsewhere). SDL reports pointer positions in window points; multiply them by this when the
  // Screen is given the drawable size.
  static engine::Vector2 DrawableScale(SDL_Window* window, SDL_Renderer* renderer);
  SDL_Renderer* sdl() const { return renderer_; }

 private:
  struct Resolved {
    SDL_Texture* texture = nullptr;
    int border = 0;
    int width = 0;
    int height = 0;
  };

  void BeginFrame(const engine::Screen& screen);
  void Clear(engine::Color color);
  // Draws world items [from, to) of list_ and, with ui, the UI over them.
  void DrawItems(const engine::Rect* view, float pixelsPerUnit, size_t from, size_t to, bool ui);
  // The kept picture at the output size (made or remade as needed); false where the renderer
  // has no render targets.
  bool EnsureFrameTexture();
  // The output pixels item i of list_ may touch (engine::ItemOutputBox).
  engine::PixelRect OutputBox(size_t i, const engine::Rect& view, float pixelsPerUnit);
  class ItemBoxes final : public engine::FrameDamage::Boxes {
   public:
    ItemBoxes(SdlRenderer& r, const engine::Rect& view, float ppu)
        : r_(r), view_(view), ppu_(ppu) {}
    engine::PixelRect Box(size_t item) override { return r_.OutputBox(item, view_, ppu_); }

   private:
    SdlRenderer& r_;
    const engine::Rect& view_;
    float ppu_;
  };
  // Draws every item touching `region`, in order, over the clear colour, clipped to it.
  void DrawRegion(const SDL_Rect& region, const engine::Rect* view, float pixelsPerUnit,
                  size_t stillItems, bool partial, engine::Color clear);
  Resolved Resolve(const engine::Sprite& sprite);
  // On the software renderer, a copy of the sprite's pixels at the size it is drawn (when that
  // is smaller), placed on whole pixels; otherwise the texture itself.
  SDL_Texture* Sized(const engine::Sprite& sprite, SDL_Texture* texture, SDL_FRect& dst,
                     const Resolved& r);
  void DrawWorldItem(const engine::DrawItem& item, const engine::Rect& view, float pixelsPerUnit);
  void DrawImage(const engine::DrawItem& item);
  void DrawText(const engine::DrawItem& item);
  // The rasterised picture of a text item at this output's scale (null: nothing to draw).
  const TextCache::Entry* TextPicture(const engine::DrawItem& item);
  // Draws the texture into the (unrotated) output rectangle, turned by `angle` degrees
  // (clockwise on screen) about `pivot` (relative to the rectangle).
  void Blit(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_FPoint pivot, bool flipX,
            bool flipY);
  // Draws only the texels that land in the output: the software renderer scales the whole
  // rectangle it is given, however much of it is off screen.
  void BlitVisible(SDL_Texture* texture, const SDL_FRect& dst);
  void NineSlice(const Resolved& r, const engine::OutputRect& dst, float corner);
  void RadialFill(SDL_Texture* texture, const engine::OutputRect& dst, float amount,
                  SDL_Color color);
  // Clips what follows to the item's mask (when `clipped`) and its cut fill (when not null), or
  // to nothing beyond the region being drawn again. False when nothing of the item can show: the
  // caller then draws nothing of it and does not count it.
  bool SetClip(bool clipped, const engine::Rect& clip, const engine::OutputRect* cut);
  static void SetTint(SDL_Texture* texture, engine::Color color);

  SDL_Renderer* renderer_ = nullptr;
  SpriteSource& sprites_;
  TextureCache textures_;
  TextCache texts_;
  PanelCache panels_;
  engine::DrawList list_{};
  engine::OutputMap map_{};          // screen pixels onto the renderer's output
  std::shared_ptr<void> missing_{};  // the slot of sprites without pixels
  std::shared_ptr<void> plain_{};    // white rounded rectangle for plain images
  std::vector<SDL_Vertex> vertices_{};
  Stats stats_{};
  uint64_t frame_ = 0;
  bool software_ = false;
  bool directPass_ = false;  // drawing the moving world items over the cache
  static constexpr int kMostEnlarged = 4096;
  uint64_t presentedDigest_ = 0;
  bool hasPresented_ = false;
  engine::StillLayers still_{};
  // The last presented picture, and what was on it.
  SDL_Texture* frameTexture_ = nullptr;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  std::vector<uint64_t> digests_{};
  engine::FrameDamage damage_{};
  // While drawing a region, every clip rectangle is cut to it.
  bool inRegion_ = false;
  SDL_Rect region_{};
};

}  // namespace platform
