#pragma once

#include <SDL.h>

#include <cstddef>
#include <string_view>

#include "engine/render/LruCache.h"
#include "engine/render/TextPictureKey.h"
#include "engine/render/TextPlacement.h"
#include "platform/text/FontLibrary.h"

namespace platform {

// Texts are drawn at their raster size (engine::RasterOf), never resampled, so they stay crisp;
// a label that scales in a tween goes through one texture per pixel size, which the cache keeps.
using TextHAlign = engine::TextHAlign;

// A text's picture as every renderer of this platform draws it: white, in the face its
// characters need, laid into its box as the raster says (engine::FitText), lines aligned as
// asked. Null (with SDL_ttf's reason) when it cannot be rendered; the caller frees it.
SDL_Surface* RenderTextSurface(FontLibrary& fonts, const engine::TextPictureKey& key);
// The size in pixels of that picture, for layout checks; false when it cannot be rendered.
bool MeasureText(FontLibrary& fonts, std::string_view text, const engine::TextRaster& raster,
                 int& width, int& height);

// Textures of rendered texts, kept while recently used (a bounded LRU), so a steady frame draws
// its labels without rendering or allocating anything. Texts are rendered white and tinted at
// draw time, so a label whose colour fades or changes keeps its texture.
class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;  // pixels at the raster size
    int height = 0;
  };

  TextCache(SDL_Renderer* renderer, FontLibrary& fonts, size_t capacity = 256);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture of the text in the face its characters need (FontLibrary::TextFace) at the
  // raster's size, laid into its box (engine::FitText: wrapped, and smaller when it does not fit;
  // a side of 0 does not limit), lines aligned as asked. Null when the text cannot be rendered
  // (logged once per text).
  const Entry* Get(std::string_view text, const engine::TextRaster& raster);

  size_t size() const { return cache_.size(); }
  size_t capacity() const { return cache_.capacity(); }
  // Renders so far (cache misses).
  size_t rendered() const { return rendered_; }

 private:
  struct DestroyTexture {
    void operator()(Entry& entry) const;
  };

  // The text's picture; an entry without a texture when it cannot be rendered.
  Entry Render(const engine::TextPictureKey& key);

  SDL_Renderer* renderer_ = nullptr;
  FontLibrary& fonts_;
  engine::LruCache<engine::TextPictureKey, Entry, engine::TextPictureHash, DestroyTexture> cache_;
  size_t rendered_ = 0;
  uint32_t generation_ = 0;  // the fonts' generation the pictures were rendered in
};

}  // namespace platform
