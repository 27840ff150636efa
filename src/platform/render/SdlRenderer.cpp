/*
 * Draws a scene through an SDL_Renderer, either in full (Draw, Render) or only when the picture
 * would differ from the last one presented (RenderIfChanged). Both paths fill the shared list_,
 * world items first and interface items from uiBegin on, and place them through map_, which
 * BeginFrame must have set. RenderIfChanged compares digests, repaints the damaged regions of a
 * kept frame texture and copies that to the output. Items end in DrawWorldItem, DrawImage or
 * DrawText, which take textures from the caches, then clip, tint and blit. The members inRegion_,
 * region_ and directPass_ carry a region's state down to these helpers.
 */
#include "platform/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ItemGeometry.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextPlacement.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/art/ArtPainters.h"

namespace platform {
namespace {

using engine::Color;
using engine::ColorByte;
using engine::DrawItem;
using engine::DrawKind;
using engine::OutputRect;
using engine::UnturnedRect;

SDL_FRect Sdl(const OutputRect& r) {
  return {r.x, r.y, r.w, r.h};
}

SDL_FPoint Sdl(engine::Vector2 p) {
  return {p.x, p.y};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SpriteSource& sprites, FontLibrary& fonts)
    : renderer_(renderer),
      sprites_(sprites),
      textures_(renderer),
      texts_(renderer, fonts),
      panels_(renderer) {
  // Resolve stores this in a sprite whose pixels cannot be had, so the failed load is tried and
  // logged once for that sprite and not again in each frame.
  missing_ = std::make_shared<SpritePixels>(nullptr);
  // The picture for images without a sprite. Its border equals its corner radius, so nine-slicing
  // stretches only the straight parts and leaves the corners round.
  plain_ = std::make_shared<SpritePixels>(
      art::PaintRoundedRect(engine::kPlainSize, static_cast<float>(engine::kPlainRadius))
          .ToSurface(),
      engine::kPlainRadius);
  vertices_.reserve(64);
  list_.items.reserve(1024);
  SDL_RendererInfo info;
  // Decides whether resampled copies, composed panels and cut-down blits are used. It stays false
  // when the renderer's info cannot be read, and drawing then goes straight through SDL's own
  // scaling.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The SDL renderer is not destroyed here and has to outlive this object: SDL frees a renderer's
// textures along with it, and frameTexture_ would then be destroyed twice.
SdlRenderer::~SdlRenderer() {
  if (frameTexture_ != nullptr) {
    SDL_DestroyTexture(frameTexture_);
  }
}

// Output pixels per window unit, which differ on high-density displays: a window 800 wide with an
// output 1600 wide gives 2. A failed query or a window without size gives 1, which also avoids
// dividing by zero.
engine::Vector2 SdlRenderer::DrawableScale(SDL_Window* window, SDL_Renderer* renderer) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0 || ww <= 0 || wh <= 0) {
    return {1.0f, 1.0f};
  }
  return {static_cast<float>(dw) / static_cast<float>(ww),
          static_cast<float>(dh) / static_cast<float>(wh)};
}

void SdlRenderer::Render(const engine::Scene& scene, const engine::Camera* camera,
                         const engine::Screen& screen) {
  Draw(scene, camera, screen);
  SDL_RenderPresent(renderer_);
}

// Has to run before anything is placed or any texture is fetched by size: the item geometry reads
// map_, and the caches of resampled pictures and panels are given frame_ with each request.
void SdlRenderer::BeginFrame(const engine::Screen& screen) {
  ++frame_;
  int ow = 0;
  int oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  map_ = engine::OutputMap::Of(screen.width(), screen.height(), static_cast<float>(ow),
                               static_cast<float>(oh));
}

// Alpha is fixed at 255, so the background is opaque whatever alpha the colour carries. The clip
// is lifted as well, so that one left by an earlier item does not cut what is drawn next.
void SdlRenderer::Clear(Color color) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                         255);
  SDL_RenderClear(renderer_);
}

// Draws world items in [from, to), with to cut back to the end of the world part, then the
// interface if asked. A null view skips the world, since without a camera there is nothing to
// place it by. List order is paint order: later items cover earlier ones.
void SdlRenderer::DrawItems(const engine::Rect* view, float pixelsPerUnit, size_t from, size_t to,
                            bool ui) {
  const std::span<const DrawItem> world = list_.world();
  if (view != nullptr) {
    for (size_t i = from; i < to && i < world.size(); ++i) {
      const DrawItem& item = world[i];
      if (!item.bounds.Overlaps(*view)) {
        ++stats_.culled;
        continue;
      }
      DrawWorldItem(item, *view, pixelsPerUnit);
    }
  }
  // The interface has to follow the world: its items leave their clip rectangles set until the
  // next SetClip, while DrawWorldItem sets no clip of its own and would be cut by them.
  if (ui) {
    for (const DrawItem& item : list_.ui()) {
      if (item.kind == DrawKind::Image) {
        DrawImage(item);
      } else if (item.kind == DrawKind::Text) {
        DrawText(item);
      }
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// Paints the whole frame straight into the current target, using neither the kept texture nor the
// digests, and does not present it; Render adds that step.
void SdlRenderer::Draw(const engine::Scene& scene, const engine::Camera* camera,
                       const engine::Screen& screen) {
  BeginFrame(screen);
  Clear(camera ? camera->backgroundColor : Color::Hex(0x1E2A38));
  engine::BuildDrawList(scene, list_);
  engine::DropCoveredItems(list_, screen.width(), screen.height());
  stats_.drawn = 0;
  stats_.culled = 0;
  engine::Rect view{};
  float ppu = 1.0f;
  if (camera) {
    view = camera->ViewRect(screen);
    // Screen pixels, not output pixels, per world unit: a screen 1280 high over a view 10 units
    // high gives 128.
    ppu = static_cast<float>(screen.height()) / view.height;
  }
  DrawItems(camera ? &view : nullptr, ppu, 0, list_.uiBegin, true);
  stats_.texturesCreated = textures_.created();
  stats_.textsRendered = texts_.rendered();
}

// Returns true when a frame was presented, false when the output already shows this one. The list
// and its digests are built on every call, because they are what tells the two cases apart;
// drawing starts only after that test.
bool SdlRenderer::RenderIfChanged(const engine::Scene& scene, const engine::Camera* camera,
                                  const engine::Screen& screen) {
  engine::BuildDrawList(scene, list_);
  engine::DropCoveredItems(list_, screen.width(), screen.height());
  const Color clear = camera ? camera->backgroundColor : Color::Hex(0x1E2A38);
  engine::Rect view{};
  float ppu = 1.0f;
  if (camera) {
    view = camera->ViewRect(screen);
    ppu = static_cast<float>(screen.height()) / view.height;
  }
  const std::span<const DrawItem> items{list_.items};
  // One digest per item at the same index as in list_.items, so uiBegin splits both alike and an
  // index from the damage comparison can be used on the list directly.
  digests_.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    digests_[i] = engine::FrameDigest::OfItem(items[i]);
  }
  const std::span<const uint64_t> digests{digests_};
  // View, screen size and clear colour go in beside the items, so that a camera move or a new
  // background counts as a change even when no item has changed.
  const uint64_t digest =
      engine::FrameDigest::OfFrame(digests.first(list_.uiBegin), digests.subspan(list_.uiBegin),
                                   view, screen.width(), screen.height(), clear);
  // The layers learn from every frame built, drawn or not, so an animation is told from a single
  // change by what happened in consecutive frames.
  const engine::StillLayers::Result still =
      camera ? still_.Update(list_.world(), digests.first(list_.uiBegin),
                             scene.app().time().unscaledTime)
             : engine::StillLayers::Result{};
  if (hasPresented_ && digest == presentedDigest_) {
    ++stats_.skipped;
    return false;
  }
  // Comes after the skip test, so frame_ counts drawn frames and not calls. It must still precede
  // KeyOf and EnsureFrameTexture, which both work from the new map_.
  BeginFrame(screen);
  stats_.drawn = 0;
  stats_.culled = 0;
  const uint64_t key = engine::FrameDamage::KeyOf(camera != nullptr, view, clear, map_,
                                                  screen.width(), screen.height());
  const engine::Rect* shownView = camera ? &view : nullptr;
  if (EnsureFrameTexture()) {
    // EnsureFrameTexture clears hasPresented_ when it drops or makes a texture, so this test has
    // to follow it. A new texture holds nothing of the last frame, and what damage_ remembers
    // about that frame no longer applies.
    if (!hasPresented_) {
      damage_.Forget();
    }
    ItemBoxes boxes(*this, view, ppu);
    const bool partial = damage_.Compare(digests, key, frameWidth_, frameHeight_, boxes);
    if (!partial) {
      ++stats_.fullRedraws;
    }
    SDL_SetRenderTarget(renderer_, frameTexture_);
    stats_.regions = static_cast<int>(damage_.regions().size());
    stats_.redrawnPixels = damage_.area();
    for (const engine::PixelRect& r : damage_.regions()) {
      DrawRegion({r.x, r.y, r.w, r.h}, shownView, ppu, still.items, partial, clear);
    }
    // Back to the output before copying, as SDL_RenderPresent shows the output and not the
    // texture. The two have the same size, so the copy is unscaled, and lifting the clip lets all
    // of it through.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
    damage_.Presented();
  } else {
    // No render targets: the whole frame, every time.
    Clear(clear);
    // The digest test above still skips unchanged frames here; it is only the partial redraw that
    // needs a kept picture.
    DrawItems(shownView, ppu, 0, list_.uiBegin, true);
    damage_.Forget();
    ++stats_.fullRedraws;
  }
  SDL_RenderPresent(renderer_);
  // Recorded only once the frame has been presented, so the digest describes what is on the
  // output.
  presentedDigest_ = digest;
  hasPresented_ = true;
  ++stats_.presented;
  stats_.texturesCreated = textures_.created();
  stats_.textsRendered = texts_.rendered();
  return true;
}

// Keeps the texture while the output size stays the same and replaces it when that changes, as
// from 1280×720 to 1920×1080. False, with no texture left, when the output has no size or the
// renderer cannot make a target; the caller then draws directly.
bool SdlRenderer::EnsureFrameTexture() {
  const int w = static_cast<int>(map_.outputWidth);
  const int h = static_cast<int>(map_.outputHeight);
  if (frameTexture_ != nullptr && (frameWidth_ != w || frameHeight_ != h)) {
    SDL_DestroyTexture(frameTexture_);
    frameTexture_ = nullptr;
    hasPresented_ = false;
  }
  if (frameTexture_ != nullptr) {
    return true;
  }
  if (w <= 0 || h <= 0) {
    return false;
  }
  // In the output's own pixel format the copy to the window is a plain memory copy.
  SDL_RendererInfo info{};
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0) {
    format = info.texture_formats[0];
  }
  // A renderer that draws into a surface has no window, and then the format chosen above stands.
  if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    if (software_ && windowFormat != SDL_PIXELFORMAT_UNKNOWN) {
      format = windowFormat;
    }
  }
  frameTexture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (frameTexture_ == nullptr) {
    return false;
  }
  // The kept picture is the whole frame, clear colour included: copied, not blended.
  SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
  frameWidth_ = w;
  frameHeight_ = h;
  // The contents of a new target are undefined, so nothing in it may be taken for an already
  // presented frame.
  hasPresented_ = false;
  return true;
}

// The item's box in output pixels, with i counting through world and interface alike. DrawText
// places a text's picture at its own size, which need not match the item's rectangle, so that size
// is passed too. This means the text is fetched from the cache here, before it is drawn.
engine::PixelRect SdlRenderer::OutputBox(size_t i, const engine::Rect& view, float pixelsPerUnit) {
  const DrawItem& item = list_.items[i];
  const bool world = i < list_.uiBegin;
  engine::Vector2 textSize{};
  const TextCache::Entry* e = !world && item.kind == DrawKind::Text ? TextPicture(item) : nullptr;
  if (e != nullptr) {
    textSize = {static_cast<float>(e->width), static_cast<float>(e->height)};
  }
  return engine::ItemOutputBox(item, world, view, pixelsPerUnit, map_,
                               e != nullptr ? &textSize : nullptr);
}

// Repaints one rectangle of the frame texture. Filling it with the clear colour wipes unchanged
// items too, so all items that touch it are drawn again in list order, clipped to it. Touches
// answers from the last Compare, which must have been made for this same list.
void SdlRenderer::DrawRegion(const SDL_Rect& region, const engine::Rect* view, float pixelsPerUnit,
                             size_t stillItems, bool partial, Color clear) {
  inRegion_ = true;
  region_ = region;
  SDL_RenderSetClipRect(renderer_, &region_);
  // The fill has to replace the old pixels, not mix with them. DrawImage sets blending again
  // before its own rectangle fills.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ColorByte(clear.r), ColorByte(clear.g), ColorByte(clear.b),
                         255);
  SDL_RenderFillRect(renderer_, &region_);
  const engine::PixelRect area{region.x, region.y, region.w, region.h};
  auto touches = [&](size_t i) { return damage_.Touches(i, area); };
  const std::span<const DrawItem> world = list_.world();
  if (view != nullptr) {
    for (size_t i = 0; i < world.size(); ++i) {
      if (!touches(i)) {
        continue;
      }
      // Counted per region, as is stats_.drawn: an item that touches two regions adds two.
      if (!world[i].bounds.Overlaps(*view)) {
        ++stats_.culled;
        continue;
      }
      // Only pictures that hold still get enlarged copies; what moves is scaled as it is drawn.
      // In a partial frame that is what changed, which lies wholly inside its region: an
      // unchanged picture cut by the region's edge is drawn as before, from its copy.
      directPass_ = i >= stillItems && (!partial || damage_.matched(i) < 0);
      DrawWorldItem(world[i], *view, pixelsPerUnit);
    }
    // Interface images go through Sized as well and must not inherit the flag of the last world
    // item.
    directPass_ = false;
  }
  for (size_t i = list_.uiBegin; i < list_.items.size(); ++i) {
    if (!touches(i)) {
      continue;
    }
    const DrawItem& item = list_.items[i];
    if (item.kind == DrawKind::Image) {
      DrawImage(item);
    } else if (item.kind == DrawKind::Text) {
      DrawText(item);
    }
  }
  inRegion_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// The first use of a sprite loads its pixels and keeps them in the sprite itself, so later frames
// skip the lookup. The cast relies on sprite.texture holding a SpritePixels, which both branches
// store. The returned texture can be null, and callers test for that.
SdlRenderer::Resolved SdlRenderer::Resolve(const engine::Sprite& sprite) {
  if (!sprite.texture) {
    std::string error;
    if (auto pixels = sprites_.Pixels(sprite.name, error)) {
      sprite.texture = std::move(pixels);
    } else {
      engine::Log::Error("render: cannot draw sprite '" + sprite.name + "': " + error);
      sprite.texture = missing_;
    }
  }
  const auto* pixels = static_cast<const SpritePixels*>(sprite.texture.get());
  return {textures_.Get(pixels, sprite.texture), pixels->border(), pixels->width(),
          pixels->height()};
}

SDL_Texture* SdlRenderer::Sized(const engine::Sprite& sprite, SDL_Texture* texture, SDL_FRect& dst,
                                const Resolved& r) {
  if (!software_) {
    return texture;
  }
  const int w = static_cast<int>(std::lround(dst.w));
  const int h = static_cast<int>(std::lround(dst.h));
  if (w <= 0 || h <= 0) {
    return texture;
  }
  if (w == r.width && h == r.height) {
    // Drawn at its own size on whole pixels: a rectangle a hair narrower would be scaled, and a
    // scaled copy clipped to a redrawn region samples differently from one drawn whole.
    dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(w), static_cast<float>(h)};
    return texture;
  }
  // Enlarged copies are made only for still pictures (the background under the field): the
  // renderer's own enlarging is slow, and a still picture is drawn again and again.
  const bool enlarge = w > r.width || h > r.height;
  // One larger side is enough to count as enlarging: a 100×50 picture drawn at 120×40 does.
  if (enlarge && (directPass_ || w > kMostEnlarged || h > kMostEnlarged)) {
    return texture;
  }
  SDL_Texture* sized = textures_.GetResampled(
      static_cast<const SpritePixels*>(sprite.texture.get()), sprite.texture, w, h, frame_);
  if (!sized) {
    return texture;
  }
  dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(w), static_cast<float>(h)};
  return sized;
}

// Modulation is stored in the texture, and items share textures, so it has to be set anew before
// each draw and on the very texture that is drawn.
void SdlRenderer::SetTint(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b));
  SDL_SetTextureAlphaMod(texture, ColorByte(color.a));
}

// The pivot is measured from the corner of dst, as SDL expects. SDL turns clockwise for positive
// angles; callers pass the negated item rotation, so a positive rotation turns counterclockwise.
void SdlRenderer::Blit(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_FPoint pivot,
                       bool flipX, bool flipY) {
  if (angle == 0.0 && !flipX && !flipY) {
    if (software_ && (dst.x < 0.0f || dst.y < 0.0f || dst.x + dst.w > map_.outputWidth ||
                      dst.y + dst.h > map_.outputHeight)) {
      BlitVisible(texture, dst);
    } else {
      SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    }
    return;
  }
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, &pivot,
                    static_cast<SDL_RendererFlip>(flip));
}

// Copies only the part of the picture that lies on the output. A texture 100 wide drawn 200 wide
// at x -31 has 0.5 texels per pixel; 15.5 is widened down to texel 15, so 85 texels go to x -1,
// 170 wide. The right edge stays at 169, where the full picture would end.
void SdlRenderer::BlitVisible(SDL_Texture* texture, const SDL_FRect& dst) {
  int tw = 0;
  int th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // Also guards the divisions below; tw and th stay 0 when the query fails.
  if (tw <= 0 || th <= 0 || dst.w <= 0.0f || dst.h <= 0.0f) {
    return;
  }
  const float kx = static_cast<float>(tw) / dst.w;  // texels per output pixel
  const float ky = static_cast<float>(th) / dst.h;
  // The texels under the visible part, widened to whole texels; the output rectangle follows
  // them exactly, so the picture keeps its place and scale.
  const auto tx0 = std::clamp(static_cast<int>(std::floor((0.0f - dst.x) * kx)), 0, tw);
  const auto ty0 = std::clamp(static_cast<int>(std::floor((0.0f - dst.y) * ky)), 0, th);
  const auto tx1 = std::clamp(static_cast<int>(std::ceil((map_.outputWidth - dst.x) * kx)), 0, tw);
  const auto ty1 = std::clamp(static_cast<int>(std::ceil((map_.outputHeight - dst.y) * ky)), 0, th);
  // Clamping makes the range empty when the picture lies wholly outside the output.
  if (tx1 <= tx0 || ty1 <= ty0) {
    return;
  }
  const SDL_Rect src{tx0, ty0, tx1 - tx0, ty1 - ty0};
  const SDL_FRect to{dst.x + static_cast<float>(tx0) / kx, dst.y + static_cast<float>(ty0) / ky,
                     static_cast<float>(src.w) / kx, static_cast<float>(src.h) / ky};
  SDL_RenderCopyF(renderer_, texture, &src, &to);
}

void SdlRenderer::DrawWorldItem(const DrawItem& item, const engine::Rect& view,
                                float pixelsPerUnit) {
  // Tested before Resolve, so a fully transparent item does not cause its picture to be loaded.
  if (!item.sprite || item.color.a <= 0.0f) {
    return;
  }
  const Resolved r = Resolve(*item.sprite);
  if (!r.texture) {
    return;
  }
  const engine::WorldQuad quad = engine::WorldQuadOf(item, view, pixelsPerUnit, map_);
  SDL_FRect dst = Sdl(quad.rect);
  // Taken before Sized may round dst, which does not matter: Sized runs only for unturned,
  // unflipped items, and for those Blit ignores the pivot.
  const SDL_FPoint turnAbout{quad.pivot.x - dst.x, quad.pivot.y - dst.y};
  SDL_Texture* texture = r.texture;
  if (item.rotation == 0.0f && !item.flipX && !item.flipY) {
    texture = Sized(*item.sprite, texture, dst, r);
  }
  SetTint(texture, item.color);
  Blit(texture, dst, -item.rotation, turnAbout, item.flipX, item.flipY);
  ++stats_.drawn;
}

// Sets the clip to what the item's clip, the fill's cut and the region being redrawn have in
// common; an item clipped to x 0..100 in a region covering 80..200 gets 80..100. An unclipped item
// gets the region back, not the whole target. False means nothing would show, and the caller must
// not draw, because the previous clip is still set.
bool SdlRenderer::SetClip(bool clipped, const engine::Rect& clip, const OutputRect* cut) {
  const engine::ItemClip c = engine::ClipOf(clipped, clip, cut, map_);
  if (!c.clipped) {
    SDL_RenderSetClipRect(renderer_, inRegion_ ? &region_ : nullptr);
    return true;
  }
  SDL_Rect r{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
  if (c.rect.empty() || (inRegion_ && !SDL_IntersectRect(&r, &region_, &r))) {
    return false;  // SDL takes an empty clip rectangle for none
  }
  SDL_RenderSetClipRect(renderer_, &r);
  return true;
}

// Copies each piece with the tint already on the texture, so SetTint must come first. The pieces
// are copied upright, which is why DrawImage comes here only for unturned items.
void SdlRenderer::NineSlice(const Resolved& r, const OutputRect& dst, float corner) {
  const engine::NineSlicePieces slices =
      engine::NineSliceOf(r.width, r.height, r.border, dst, corner);
  for (int i = 0; i < slices.count; ++i) {
    const engine::NineSlicePieces::Piece& piece = slices.pieces[static_cast<size_t>(i)];
    const SDL_Rect src{piece.source.x, piece.source.y, piece.source.w, piece.source.h};
    const SDL_FRect to = Sdl(piece.to);
    SDL_RenderCopyF(renderer_, r.texture, &src, &to);
  }
}

// Builds triangles that share the centre of dst: four fan points give three triangles, nine
// vertices. Fan points run from -1 to 1 across the rectangle and become texture coordinates from 0
// to 1, so (-1, -1) reads texel corner (0, 0) and the centre reads (0.5, 0.5).
void SdlRenderer::RadialFill(SDL_Texture* texture, const OutputRect& dst, float amount,
                             SDL_Color color) {
  const engine::RadialFan fan = engine::RadialFanOf(amount);
  auto vertex = [&](engine::Vector2 n) {
    const engine::Vector2 at = engine::RadialFan::At(dst, n);
    return SDL_Vertex{{at.x, at.y}, color, {(n.x + 1.0f) / 2.0f, (n.y + 1.0f) / 2.0f}};
  };
  vertices_.clear();
  // Written as i + 1 < count so that a count of 0 does not wrap around in unsigned arithmetic.
  for (size_t i = 0; i + 1 < static_cast<size_t>(fan.count); ++i) {
    vertices_.push_back(vertex({0.0f, 0.0f}));
    vertices_.push_back(vertex(fan.points[i]));
    vertices_.push_back(vertex(fan.points[i + 1]));
  }
  // The colour travels in the vertices, so the modulation left by whichever item last used the
  // texture is put back to neutral.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                     nullptr, 0);
}

// Tries the cases in order: a radial fill, a plain rectangle, a nine-sliced panel, and last the
// whole picture stretched over the rectangle. Each needs the clip set just before.
void SdlRenderer::DrawImage(const DrawItem& item) {
  if (item.color.a <= 0.0f) {
    return;
  }
  const auto* image = static_cast<const engine::Image*>(item.source);
  const OutputRect out = map_.ToOutput(UnturnedRect(item));
  const SDL_FRect dst = Sdl(out);
  if (dst.w <= 0.0f || dst.h <= 0.0f) {
    return;
  }
  Resolved r;
  if (item.sprite) {
    r = Resolve(*item.sprite);
  } else {
    const auto* plain = static_cast<const SpritePixels*>(plain_.get());
    r = {textures_.Get(plain, plain_), plain->border(), plain->width(), plain->height()};
  }
  if (!r.texture) {
    return;
  }
  // A partial fill reaches SetClip as a cut, while the picture is still laid out over the full
  // rectangle; it is therefore trimmed and not squeezed.
  const engine::ImageFill fill = engine::FillOf(image, out);
  if (fill.shape == engine::ImageFill::Shape::Hidden ||
      !SetClip(item.clipped, item.clip, fill.cut())) {
    return;
  }
  if (fill.shape == engine::ImageFill::Shape::Radial) {
    RadialFill(r.texture, out, fill.amount,
               {ColorByte(item.color.r), ColorByte(item.color.g), ColorByte(item.color.b),
                ColorByte(item.color.a)});
    ++stats_.drawn;
    return;
  }
  const float corner = engine::CornerRadius(item, r.border, map_);
  // Square corners need no texture. The blend mode has to be set here, as DrawRegion leaves it at
  // none and a translucent colour would overwrite what lies below.
  if (!item.sprite && corner <= 0.0f) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ColorByte(item.color.r), ColorByte(item.color.g),
                           ColorByte(item.color.b), ColorByte(item.color.a));
    SDL_RenderFillRectF(renderer_, &dst);
  } else {
    SetTint(r.texture, item.color);
    if (r.border > 0 && corner > 0.0f && item.rotation == 0.0f) {
      // Composed once at its size where drawing nine scaled slices each frame is slow.
      SDL_Texture* panel = software_
                               ? panels_.Get(r.texture, r.width, r.height, r.border,
                                             static_cast<int>(std::lround(dst.w)),
                                             static_cast<int>(std::lround(dst.h)),
                                             static_cast<int>(std::lround(corner)),
                                             {ColorByte(item.color.r), ColorByte(item.color.g),
                                              ColorByte(item.color.b), 255},
                                             frame_)
                               : nullptr;
      // The panel was requested with alpha 255 and gets the item's alpha only now, so a fading
      // panel keeps using one cached texture. Its size was rounded the same way as the target,
      // 199.6 to 200 in both, so the copy is unscaled.
      if (panel != nullptr) {
        SDL_SetTextureAlphaMod(panel, ColorByte(item.color.a));
        const SDL_FRect to{std::round(dst.x), std::round(dst.y), std::round(dst.w),
                           std::round(dst.h)};
        SDL_RenderCopyF(renderer_, panel, nullptr, &to);
      } else {
        NineSlice(r, out, corner);
      }
    } else {
      SDL_FRect to = dst;
      SDL_Texture* texture = r.texture;
      if (item.sprite && item.rotation == 0.0f && !item.flipX && !item.flipY) {
        texture = Sized(*item.sprite, texture, to, r);
        // Sized may have returned another texture, which does not carry the tint set above.
        SetTint(texture, item.color);
      }
      const SDL_FPoint pivot = Sdl(map_.ToOutput(item.position.x, item.position.y));
      Blit(texture, to, -item.rotation, {pivot.x - to.x, pivot.y - to.y}, item.flipX, item.flipY);
    }
  }
  ++stats_.drawn;
}

// The raster size follows map_.scaleY, so text is rendered for the output's resolution and not
// scaled afterwards. OutputBox and DrawText both ask here, so the damaged area and the drawn
// picture agree in size. Null when the size comes to nothing.
const TextCache::Entry* SdlRenderer::TextPicture(const DrawItem& item) {
  const engine::TextRaster raster = engine::RasterOf(item, map_.scaleY);
  if (raster.size <= 0) {
    return nullptr;
  }
  const auto* text = static_cast<const engine::Text*>(item.source);
  return texts_.Get(text->text(), raster);
}

void SdlRenderer::DrawText(const DrawItem& item) {
  if (item.color.a <= 0.0f) {
    return;
  }
  const TextCache::Entry* e = TextPicture(item);
  if (!e) {
    return;
  }
  const auto w = static_cast<float>(e->width);
  const auto h = static_cast<float>(e->height);
  const SDL_FRect box = Sdl(map_.ToOutput(UnturnedRect(item)));
  const auto* text = static_cast<const engine::Text*>(item.source);
  const engine::Vector2 at = engine::TextCorner(text->alignment, box.x, box.y, box.w, box.h, w, h);
  const SDL_FRect dst{at.x, at.y, w, h};
  // Text turns about the item's position, not about the middle of its picture, so its pivot is
  // found the same way as that of an image.
  const SDL_FPoint pivot = Sdl(map_.ToOutput(item.position.x, item.position.y));
  if (!SetClip(item.clipped, item.clip, nullptr)) {
    return;
  }
  SetTint(e->texture, item.color);
  Blit(e->texture, dst, -item.rotation, {pivot.x - dst.x, pivot.y - dst.y}, false, false);
  ++stats_.drawn;
}

}  // namespace platform
