/*
 * Uploads sprite pixels to one renderer and remembers the result, in full size through Get and
 * shrunk to an exact size through GetResampled. Full-size textures stay until the destructor,
 * while shrunk copies carry the frame of their last use and are thinned out when their map is
 * full. Both maps are keyed by the pixels' address, so every entry holds a shared owner that stops
 * the address from being reused by another picture.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "platform/art/PixelCanvas.h"

namespace platform {

TextureCache::~TextureCache() {
  for (auto& [pixels, entry] : textures_) {
    if (entry.texture) {
      SDL_DestroyTexture(entry.texture);
    }
  }
  for (auto& [key, entry] : resampled_) {
    if (entry.texture) {
      SDL_DestroyTexture(entry.texture);
    }
  }
}

void TextureCache::EvictOldResampled() {
  // Drops the older half, so eviction runs once per many new sizes, not on every one.
  std::vector<uint64_t> uses;
  uses.reserve(resampled_.size());
  for (const auto& [key, entry] : resampled_) {
    uses.push_back(entry.lastUse);
  }
  std::nth_element(uses.begin(), uses.begin() + static_cast<long>(uses.size() / 2), uses.end());
  // Entries at or below this value go: last uses 3, 5, 6 and 9 give 6, and only the 9 stays. The
  // map must not be empty here, which the size check in GetResampled ensures.
  const uint64_t median = uses[uses.size() / 2];
  std::erase_if(resampled_, [median](auto& item) {
    if (item.second.lastUse > median) {
      return false;
    }
    if (item.second.texture) {
      SDL_DestroyTexture(item.second.texture);
    }
    return true;
  });
}

SDL_Texture* TextureCache::GetResampled(const SpritePixels* pixels,
                                        const std::shared_ptr<void>& keep, int w, int h,
                                        uint64_t frame, bool create) {
  if (!pixels || !pixels->surface() || w <= 0 || h <= 0) {
    return nullptr;
  }
  const SizedKey key{pixels, w, h};
  if (auto it = resampled_.find(key); it != resampled_.end()) {
    it->second.lastUse = frame;
    return it->second.texture;
  }
  // Nothing is recorded for this size, so a later call with create set can still make the copy.
  if (!create) {
    return nullptr;
  }
  if (resampled_.size() >= kMaxResampled) {
    EvictOldResampled();
  }
  const PixelCanvas source = PixelCanvas::FromSurface(pixels->surface());
  PixelCanvas shrunk(w, h);
  shrunk.Draw(source, 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
  SDL_Surface* surface = shrunk.ToSurface();
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  SDL_FreeSurface(surface);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++created_;
  }
  // A null texture is stored as well, so a failed copy is not tried again until its entry is
  // evicted.
  resampled_.emplace(key, SizedEntry{keep, texture, frame});
  return texture;
}

SDL_Texture* TextureCache::Get(const SpritePixels* pixels, const std::shared_ptr<void>& keep) {
  if (!pixels || !pixels->surface()) {
    return nullptr;
  }
  if (auto it = textures_.find(pixels); it != textures_.end()) {
    return it->second.texture;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, pixels->surface());
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++created_;
  } else {
    engine::Log::Error(std::string("render: cannot make a texture (") + SDL_GetError() + ")");
  }
  // A failed upload is remembered too, so it is reported once.
  textures_.emplace(pixels, Entry{keep, texture});
  return texture;
}

}  // namespace platform
