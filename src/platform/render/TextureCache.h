#pragma once

#include <SDL.h>

#include <memory>
#include <unordered_map>

#include "platform/render/SpritePixels.h"

namespace platform {

// One renderer's textures of sprite pixels: each picture is uploaded once, on first draw, and
// kept (with its pixels) for as long as the cache lives.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) { textures_.reserve(256); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  // The texture of the pixels; `keep` is the shared owner of `pixels`, held while the texture
  // lives. Null for pixels without a surface or when the upload fails (logged once).
  SDL_Texture* Get(const SpritePixels* pixels, const std::shared_ptr<void>& keep);

  size_t size() const { return textures_.size(); }
  // Uploads so far; stays put over steady frames.
  size_t created() const { return created_; }

 private:
  struct Entry {
    std::shared_ptr<void> keep{};
    SDL_Texture* texture = nullptr;
  };

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<const SpritePixels*, Entry> textures_{};
  size_t created_ = 0;
};

}  // namespace platform
