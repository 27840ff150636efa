#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace platform {

// Nine-sliced panels (header, footer, buttons, dialog windows) composed once at the size they are
// drawn and kept as one texture, so that a frame draws each panel with a single unscaled copy
// instead of nine scaled ones, which the software renderer does slowly pixel by pixel. Entries
// not used for a while go once there are many (a panel that is being resized by a tween).
class PanelCache {
 public:
  explicit PanelCache(SDL_Renderer* renderer) : renderer_(renderer) { entries_.reserve(64); }
  PanelCache(const PanelCache&) = delete;
  PanelCache& operator=(const PanelCache&) = delete;
  ~PanelCache();

  // The source texture's nine slices (border texels from each edge) drawn into w × h, corners
  // corner pixels wide, tinted by the colour: a tint baked in lets the copy take the renderer's
  // fast path. Null when the renderer cannot draw into textures.
  SDL_Texture* Get(SDL_Texture* source, int sourceW, int sourceH, int border, int w, int h,
                   int corner, SDL_Color tint, uint64_t frame);
  size_t size() const { return entries_.size(); }

  static constexpr size_t kMostEntries = 128;

 private:
  struct Key {
    SDL_Texture* source = nullptr;
    int w = 0;
    int h = 0;
    int corner = 0;
    uint32_t tint = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>{}(k.source) ^ (static_cast<size_t>(k.w) * 73856093u) ^
             (static_cast<size_t>(k.h) * 19349663u) ^ (static_cast<size_t>(k.corner) * 83492791u) ^
             (static_cast<size_t>(k.tint) << 7);
    }
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    uint64_t lastUse = 0;
  };

  void EvictOld(uint64_t frame);

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<Key, Entry, KeyHash> entries_{};
};

}  // namespace platform
