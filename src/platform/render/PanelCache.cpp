/*
 * Draws nine-slice panels once into textures of their final size and hands the same texture out
 * again while source, size, corner and tint match. Get stamps each use with the frame number, and
 * EvictOld uses the stamps to drop idle panels when the cache is full. The cache owns the textures
 * it returns, and it must be destroyed before the renderer, which frees its remaining textures
 * itself.
 */
#include "platform/render/PanelCache.h"

#include <algorithm>

namespace platform {

PanelCache::~PanelCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture) {
      SDL_DestroyTexture(entry.texture);
    }
  }
}

void PanelCache::EvictOld(uint64_t frame) {
  std::erase_if(entries_, [frame](auto& item) {
    // Anything not drawn in the last second or so goes.
    if (item.second.lastUse + 60 >= frame) {
      return false;
    }
    if (item.second.texture) {
      SDL_DestroyTexture(item.second.texture);
    }
    return true;
  });
}

SDL_Texture* PanelCache::Get(SDL_Texture* source, int sourceW, int sourceH, int border, int w,
                             int h, int corner, SDL_Color tint, uint64_t frame) {
  if (source == nullptr || w <= 0 || h <= 0) {
    return nullptr;
  }
  // The tint's alpha is left out, and the copy below uses full alpha, so tints that differ in
  // alpha alone share a panel.
  const Key key{source, w, h, corner,
                static_cast<uint32_t>(tint.r) << 16 | static_cast<uint32_t>(tint.g) << 8 | tint.b};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUse = frame;
    return it->second.texture;
  }
  if (entries_.size() >= kMostEntries) {
    EvictOld(frame);
  }
  SDL_Texture* panel =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (panel == nullptr) {
    // Storing the failure keeps later calls from trying to create the texture again until the
    // entry is evicted.
    entries_.emplace(key, Entry{nullptr, frame});
    return nullptr;
  }
  // Target and clip are saved because Get can be called in the middle of drawing a frame; the
  // target is restored first, since the clip applies to the current target.
  SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer_);
  SDL_Rect previousClip{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  SDL_RenderGetClipRect(renderer_, &previousClip);
  SDL_SetRenderTarget(renderer_, panel);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);

  // The slices are copied as they are, alpha included; the panel blends when it is drawn.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &mode);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(source, 255);
  // Corners are capped at half the panel: width 30 with corner 20 gives 15, which leaves the
  // middle column empty, and the size test below skips it.
  const int c = std::min({corner, w / 2, h / 2});
  const int bd = std::min({border, sourceW / 2, sourceH / 2});
  const int sx[4] = {0, bd, sourceW - bd, sourceW};
  const int sy[4] = {0, bd, sourceH - bd, sourceH};
  // For width 200 and corner 20 the columns break at 0, 20, 180 and 200, so corners keep their
  // size and the middle stretches.
  const int dx[4] = {0, c, w - c, w};
  const int dy[4] = {0, c, h - c, h};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      const SDL_Rect to{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      if (src.w > 0 && src.h > 0 && to.w > 0 && to.h > 0) {
        SDL_RenderCopy(renderer_, source, &src, &to);
      }
    }
  }
  SDL_SetTextureBlendMode(source, mode);
  SDL_SetTextureColorMod(source, r, g, b);
  SDL_SetTextureAlphaMod(source, a);
  SDL_SetRenderTarget(renderer_, previousTarget);
  SDL_RenderSetClipRect(renderer_, clipped ? &previousClip : nullptr);
  SDL_SetTextureBlendMode(panel, SDL_BLENDMODE_BLEND);
  entries_.emplace(key, Entry{panel, frame});
  return panel;
}

}  // namespace platform
