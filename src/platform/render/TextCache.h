#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/TextPlacement.h"
#include "platform/text/FontLibrary.h"

namespace platform {

// Texts are drawn at their raster size (engine::RasterOf), never resampled, so they stay crisp;
// a label that scales in a tween goes through one texture per pixel size, which the cache keeps.
using TextHAlign = engine::TextHAlign;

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
  ~TextCache();

  // The texture of the text in the regular face at `rasterSize` pixels, wrapped to `wrapWidth`
  // pixels when it is wider (or has line breaks), lines aligned as asked. Null when the text
  // cannot be rendered (logged once per text).
  const Entry* Get(std::string_view text, int rasterSize, int wrapWidth, TextHAlign align);

  size_t size() const { return nodes_.size(); }
  size_t capacity() const { return capacity_; }
  // Renders so far (cache misses).
  size_t rendered() const { return rendered_; }

 private:
  struct Node {
    uint64_t key = 0;
    std::string text{};
    int rasterSize = 0;
    int wrapWidth = 0;
    TextHAlign align = TextHAlign::Left;
    Entry entry{};
  };

  static uint64_t KeyOf(std::string_view text, int rasterSize, int wrapWidth, TextHAlign align);
  bool Render(Node& node);
  void Evict(std::list<Node>::iterator it);

  SDL_Renderer* renderer_ = nullptr;
  FontLibrary& fonts_;
  size_t capacity_ = 256;
  std::list<Node> nodes_{};  // most recently used first
  std::unordered_map<uint64_t, std::list<Node>::iterator> index_{};
  size_t rendered_ = 0;
};

}  // namespace platform
