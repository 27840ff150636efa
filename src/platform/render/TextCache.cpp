/*
 * Turns a text with its raster size, wrap width and alignment into a white texture, going to
 * SDL_ttf only on a miss. Get hashes the request and looks it up in index_; a hit moves its node
 * to the front of nodes_, while a miss makes room at the back and has Render fill a new front
 * node. List and index change together, and an entry pointer handed out lasts only until its node
 * is evicted.
 */
#include "platform/render/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"

namespace platform {

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, size_t capacity)
    : renderer_(renderer), fonts_(fonts), capacity_(std::max<size_t>(1, capacity)) {
  index_.reserve(capacity_ * 2);
}

TextCache::~TextCache() {
  for (Node& n : nodes_) {
    if (n.entry.texture) {
      SDL_DestroyTexture(n.entry.texture);
    }
  }
}

// Each mix depends on the hash so far, so size 20 with wrap 30 and size 30 with wrap 20 normally
// differ. Keys can still collide, which is why Get compares the fields themselves.
uint64_t TextCache::KeyOf(std::string_view text, int rasterSize, int wrapWidth, TextHAlign align) {
  uint64_t h = std::hash<std::string_view>{}(text);
  auto mix = [&h](uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(static_cast<uint64_t>(rasterSize));
  mix(static_cast<uint64_t>(wrapWidth));
  mix(static_cast<uint64_t>(align));
  return h;
}

void TextCache::Evict(std::list<Node>::iterator it) {
  if (it->entry.texture) {
    SDL_DestroyTexture(it->entry.texture);
  }
  // The key is read from the node, so the index entry has to go before the node does.
  index_.erase(it->key);
  nodes_.erase(it);
}

bool TextCache::Render(Node& node) {
  ++rendered_;
  TTF_Font* font = fonts_.Get(FontFace::Regular, node.rasterSize);
  if (!font) {
    return false;
  }
  const SDL_Color white{255, 255, 255, 255};
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(font, node.text.c_str(), &w, &h);
  const bool breaks = node.text.find('\n') != std::string::npos;
  SDL_Surface* surface = nullptr;
  // With a wrap width of 200, a 250 pixel line is wrapped and a 180 pixel one is not. A width of 0
  // or less breaks at newlines only.
  if (breaks || (node.wrapWidth > 0 && w > node.wrapWidth)) {
    TTF_SetFontWrappedAlign(font, node.align == TextHAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : node.align == TextHAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                     : TTF_WRAPPED_ALIGN_RIGHT);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, node.text.c_str(), white,
                                             static_cast<Uint32>(std::max(0, node.wrapWidth)));
  } else {
    surface = TTF_RenderUTF8_Blended(font, node.text.c_str(), white);
  }
  if (!surface) {
    engine::Log::Error("render: cannot render text '" + node.text + "' (" + TTF_GetError() + ")");
    return false;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  node.entry = {texture, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!texture) {
    engine::Log::Error(std::string("render: cannot make a text texture (") + SDL_GetError() + ")");
    return false;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return true;
}

const TextCache::Entry* TextCache::Get(std::string_view text, int rasterSize, int wrapWidth,
                                       TextHAlign align) {
  if (text.empty()) {
    return nullptr;  // nothing to draw, and SDL_ttf refuses it
  }
  const uint64_t key = KeyOf(text, rasterSize, wrapWidth, align);
  if (auto it = index_.find(key); it != index_.end()) {
    Node& n = *it->second;
    if (n.text == text && n.rasterSize == rasterSize && n.wrapWidth == wrapWidth &&
        n.align == align) {
      // Splicing relinks the node without copying it, so the iterator in index_ and earlier entry
      // pointers stay valid.
      nodes_.splice(nodes_.begin(), nodes_, it->second);
      return n.entry.texture ? &n.entry : nullptr;
    }
    // A different text with the same hash: it gives way.
    Evict(it->second);
  }
  // Capacity is at least 1, so the list has a last node whenever this loop runs.
  while (nodes_.size() >= capacity_) {
    Evict(std::prev(nodes_.end()));
  }
  nodes_.push_front(Node{key, std::string(text), rasterSize, wrapWidth, align, {}});
  index_.emplace(key, nodes_.begin());
  // A text that failed keeps its empty node, so it is not retried (and logged) every frame.
  return Render(nodes_.front()) ? &nodes_.front().entry : nullptr;
}

}  // namespace platform
