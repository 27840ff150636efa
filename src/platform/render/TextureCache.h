#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/render/SpritePixels.h"

namespace platform {

// One renderer's textures of sprite pixels: each picture is uploaded once, on first draw, and
// kept (with its pixels) for as long as the cache lives.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    textures_.reserve(256);
    resampled_.reserve(kMaxResampled * 2);
  }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  // The texture of the pixels; `keep` is the shared owner of `pixels`, held while the texture
  // lives. Null for pixels without a surface or when the upload fails (logged once).
  SDL_Texture* Get(const SpritePixels* pixels, const std::shared_ptr<void>& keep);

  // A copy of the pixels shrunk to w × h with area averaging, for the software renderer, whose
  // own scaling is slow and aliases small pictures. Kept while recently used (up to
  // kMaxResampled copies); `frame` tells recent from old. Null when the pixels are empty or the
  // copy cannot be made.
  // With create false only a copy made earlier is returned (null otherwise): a picture whose
  // size changes every frame is not worth copying at each of its sizes.
  SDL_Texture* GetResampled(const SpritePixels* pixels, const std::shared_ptr<void>& keep, int w,
                            int h, uint64_t frame, bool create = true);
  static constexpr size_t kMaxResampled = 1024;

  size_t size() const { return textures_.size(); }
  size_t resampledCount() const { return resampled_.size(); }
  // Uploads so far; stays put over steady frames.
  size_t created() const { return created_; }

 private:
  struct Entry {
    std::shared_ptr<void> keep{};
    SDL_Texture* texture = nullptr;
  };

  struct SizedKey {
    const SpritePixels* pixels = nullptr;
    int w = 0;
    int h = 0;
    friend bool operator==(const SizedKey&, const SizedKey&) = default;
  };
  struct SizedHash {
    size_t operator()(const SizedKey& k) const {
      return std::hash<const void*>{}(k.pixels) ^ (static_cast<size_t>(k.w) * 73856093u) ^
             (static_cast<size_t>(k.h) * 19349663u);
    }
  };
  struct SizedEntry {
    std::shared_ptr<void> keep{};
    SDL_Texture* texture = nullptr;
    uint64_t lastUse = 0;
  };

  void EvictOldResampled();

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<const SpritePixels*, Entry> textures_{};
  std::unordered_map<SizedKey, SizedEntry, SizedHash> resampled_{};
  size_t created_ = 0;
};

}  // namespace platform
