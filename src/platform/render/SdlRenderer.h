#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FrameDigest.h"
#include "engine/render/Renderer.h"
#include "platform/render/PanelCache.h"
#include "platform/render/SpritePixels.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/text/FontLibrary.h"

namespace platform {

// Draws a scene with an SDL_Renderer: a window's accelerated renderer, or a software renderer on
// a surface for screenshots. The world goes through the orthographic camera, then the UI over it,
// in the order of the engine's draw list.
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
    size_t cacheRedraws = 0;     // times the still world layers were drawn into their cache
    size_t cachedItems = 0;      // world items the last presented frame took from the cache
  };

  // Plain (sprite-less) images are rounded rectangles with this corner radius in canvas units.
  static constexpr float kPlainCornerRadius = 14.0f;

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
  // presented (true then). The world's still bottom layers come from a cached picture, redrawn
  // only when one of them changes; what moves is drawn over it.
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
  // Where engine pixels (lower-left origin, y up) land in the renderer's output (y down).
  struct Mapping {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float outputWidth = 0.0f;
    float outputHeight = 0.0f;
    SDL_FRect ToOutput(const engine::Rect& r) const {
      return {r.x * scaleX, outputHeight - (r.y + r.height) * scaleY, r.width * scaleX,
              r.height * scaleY};
    }
    SDL_FPoint ToOutput(float x, float y) const { return {x * scaleX, outputHeight - y * scaleY}; }
  };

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
  // The cache texture at the output size, holding world items [0, count) over the clear colour.
  bool FillCache(const engine::Rect& view, float pixelsPerUnit, size_t count, engine::Color clear,
                 uint64_t key);
  Resolved Resolve(const engine::Sprite& sprite);
  // On the software renderer, a copy of the sprite's pixels at the size it is drawn (when that
  // is smaller), placed on whole pixels; otherwise the texture itself.
  SDL_Texture* Sized(const engine::Sprite& sprite, SDL_Texture* texture, SDL_FRect& dst,
                     const Resolved& r);
  void DrawWorldItem(const engine::DrawItem& item, const engine::Rect& view, float pixelsPerUnit);
  void DrawImage(const engine::DrawItem& item);
  void DrawText(const engine::DrawItem& item);
  // Draws the texture into the (unrotated) output rectangle, turned by `angle` degrees
  // (clockwise on screen) about `pivot` (relative to the rectangle).
  void Blit(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_FPoint pivot, bool flipX,
            bool flipY);
  // Draws only the texels that land in the output: the software renderer scales the whole
  // rectangle it is given, however much of it is off screen.
  void BlitVisible(SDL_Texture* texture, const SDL_FRect& dst);
  void NineSlice(const Resolved& r, const SDL_FRect& dst, float corner);
  void RadialFill(SDL_Texture* texture, const SDL_FRect& dst, float amount, SDL_Color color);
  void SetClip(bool clipped, const engine::Rect& clip, const SDL_FRect* extra);
  static void SetTint(SDL_Texture* texture, engine::Color color);

  SDL_Renderer* renderer_ = nullptr;
  SpriteSource& sprites_;
  TextureCache textures_;
  TextCache texts_;
  PanelCache panels_;
  engine::DrawList list_{};
  Mapping map_{};
  const engine::Screen* screen_ = nullptr;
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
  SDL_Texture* cache_ = nullptr;
  int cacheWidth_ = 0;
  int cacheHeight_ = 0;
  uint64_t cacheKey_ = 0;
  bool cacheValid_ = false;
};

}  // namespace platform
