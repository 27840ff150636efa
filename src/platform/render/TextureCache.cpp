#include "platform/render/TextureCache.h"

#include "engine/core/Log.h"

namespace platform {

TextureCache::~TextureCache() {
  for (auto& [pixels, entry] : textures_) {
    if (entry.texture) {
      SDL_DestroyTexture(entry.texture);
    }
  }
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
